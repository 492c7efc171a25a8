#pragma once

#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNView.h"

/// One stay of a view in a window that covers its screen. A hidden placeholder keeps the view's place meanwhile.
///
///     Entering --> Shown --> Leaving --> Over
///
/// It is also over, at once, when its own window is closed or the window that the view came from goes away. The view
/// owns the session. Main thread.
class TLFullScreenSession final : public PNObject {
    PN_OBJECT(TLFullScreenSession, PNObject);

public:
    enum class State { Entering, Shown, Leaving, Over };

    /// The view must be in a window.
    explicit TLFullScreenSession(PNView& view) : _view(view) {}
    ~TLFullScreenSession() override;

    /// A key.
    State state() const { return _state; }

    void enter();
    /// Does nothing unless the state is `Shown`.
    void leave();

private:
    static void declareKeys(PNKeys<Self>& keys);

    void takeViewFromItsPlace();
    void putViewBack();
    void animateWindow(const DWRect& frame, std::function<void()> completion);
    void setState(State state);
    void finish();
    void restorePresentationOptions();

    PNView& _view;
    State _state = State::Entering;
    std::shared_ptr<PNWindow> _window;

    std::weak_ptr<PNWindow> _originalWindow;
    std::weak_ptr<PNView> _superview;
    std::weak_ptr<PNView> _placeholder;
    bool _wasContentView = false;
    DWRect _savedFrame;
    /// The host's constraints on the view, which end when it leaves its superview.
    PNLayoutConstraints _savedConstraints;
    /// The application's, from before the session hid the desktop's panels.
    std::optional<PNApplicationPresentationOptions> _savedPresentationOptions;
    PNObservations _observations;
};
