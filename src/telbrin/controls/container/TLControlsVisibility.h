#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNView.h"

class TLControlsVisibilityDelegate {
public:
    /// A reason of the host's own to show the controls, or to hide them, whatever the user does.
    virtual std::optional<bool> requiredControlsVisibility() const { return std::nullopt; }
    /// The views over which a resting pointer keeps the controls shown.
    virtual PNView::Views viewsThatKeepControlsShown() = 0;
    /// Called inside an animation group, for the host to fade its controls.
    virtual void animateControlsVisibility(bool isShown) = 0;

protected:
    ~TLControlsVisibilityDelegate() = default;
};

/// Decides when a host view's controls show. They do while there is a reason:
///
///  - the pointer moved in the view during the last three seconds, or rests on the controls;
///  - somebody holds them up, between `showControlsIfNeeded` and `hideControlsIfPossible`;
///  - they were shown temporarily during the last three seconds.
///
/// A click that is no drag ends the first and the last of these. The host view owns this object, and is its delegate.
///
/// Key: "showsControlsPane". Main thread.
class TLControlsVisibility final : public PNObject {
    PN_OBJECT(TLControlsVisibility, PNObject);

public:
    TLControlsVisibility(PNView& view, TLControlsVisibilityDelegate& delegate) : _view(view), _delegate(delegate) {}

    bool showsControlsPane() const { return _showsControlsPane; }
    /// What holds until `start`. False unless set.
    void setInitiallyShown(bool isShown) { assign("showsControlsPane", _showsControlsPane, isShown); }
    /// Nothing is decided before this; the host calls it when its controls exist.
    void start();
    /// Decides again, after one of the delegate's answers has changed.
    void showOrHideControls();
    /// Whether the view follows the pointer at all.
    void setTracksMouse(bool tracksMouse);

    void showControlsIfNeeded();
    void hideControlsIfPossible();
    void hideControlsIfPossibleAfterDelay();
    /// `hideControlsIfPossible`, after the delay if the pointer is in the view.
    void hideControlsForAuxiliaryControl();
    void showControlsTemporarily();

    /// The host passes on each of its events, with its own handling of it.
    void handleEvent(PNResponder::EventMethod method, const PNEvent& event, const std::function<void()>& handle);

private:
    static void declareKeys(PNKeys<Self>& keys);

    void noteEvent(PNResponder::EventMethod method, const PNEvent& event);
    bool shouldShow();
    bool isMouseInNoHideArea();
    void noteMouseMovement();
    void noteClick();
    void hideControlsAndCursorIfPossible();

    PNView& _view;
    TLControlsVisibilityDelegate& _delegate;
    std::shared_ptr<const PNTrackingArea> _trackingArea;
    bool _isStarted = false;
    bool _showsControlsPane = false;
    bool _hideControlsOnMouseUp = false;
    std::int64_t _showControlsCount = 0;
    // Each of these is a reason to show for as long as it runs.
    PNTimer _mouseTimer;
    PNTimer _temporaryTimer;
};
