#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNWindow.h"

class KeyrailView;
class PNKeyrail;
class PNPopoverKeyrailItem;

/// The *control strip*: a low, black window that shows the bar of the key window's first responder, or of the first
/// responder after it that has one. There is no strip unless the host makes and shows one:
///
///     const auto strip = PNMake<PNKeyrailWindow>();
///     strip->showBelow(*window);
///
/// It never takes the keyboard, and the left mouse button acts in it as a finger does. Bars are only asked for while
/// it is visible. Main thread.
class PNKeyrailWindow : public PNWindow {
    PN_OBJECT(PNKeyrailWindow, PNWindow);

public:
    static constexpr double height = 30;

    explicit PNKeyrailWindow(double width = 685, std::shared_ptr<PNScreen> screen = nullptr);

    /// Makes the strip a child of `window` that keeps to its width and its lower edge, as far as the screen allows.
    /// Over a window that fills the screen it lies along the top, clear of the controls. Since it floats above all
    /// other windows, it is withdrawn while the application is not active.
    void showBelow(PNWindow& window);

    /// The responder's bar, also while a popover covers it. Null for none.
    const std::shared_ptr<PNKeyrail>& shownKeyrail() const;
    std::shared_ptr<PNPopoverKeyrailItem> shownPopover() const { return _popover.item.lock(); }

    /// Fades every strip down, so that it does not distract, until the user's next input.
    static void dimAll(double duration);
    bool isDimmed() const { return static_cast<bool>(_wakeObservation); }

    bool canBecomeKeyWindow() const override { return false; }
    void sendEvent(const PNEvent& event) override;

protected:
    void didConstruct() override;

private:
    friend class PNPopoverKeyrailItem;

    struct Popover {
        std::weak_ptr<PNPopoverKeyrailItem> item;
        std::shared_ptr<KeyrailView> view;
        PNObservation itemObservation;
    };

    void followFirstResponder();
    std::shared_ptr<PNKeyrail> observeResponderChain();
    void placeBy(const PNWindow& window);
    void keyWindowDidChange();
    void withdraw();
    void showPopover(PNPopoverKeyrailItem& item);
    void dismissPopover();
    void dim(double duration);

    std::shared_ptr<KeyrailView> _barView;
    Popover _popover;
    bool _isFollowing = false;
    bool _mustFollowAgain = false;
    bool _isWithdrawn = false;
    PNTimer _withdrawalTimer;
    PNObservation _wakeObservation;
    PNObservations _placeObservations;
    PNObservations _chainObservations;
    PNObservations _observations;
};
