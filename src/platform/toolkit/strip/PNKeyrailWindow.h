#pragma once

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
    void placeBelow(const PNWindow& window);
    void showPopover(PNPopoverKeyrailItem& item);
    void dismissPopover();
    void dim(double duration);

    std::shared_ptr<KeyrailView> _barView;
    Popover _popover;
    bool _isFollowing = false;
    bool _mustFollowAgain = false;
    PNObservation _wakeObservation;
    PNObservation _parentObservation;
    PNObservations _chainObservations;
    PNObservations _observations;
};
