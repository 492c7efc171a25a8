/*
 * Runs the control strip: its place by a host window, the bar it shows, popovers over that bar,
 * dimming, and the mouse as a finger. Observations drive it. A change of key window, visibility,
 * first responder or a responder's bar leads to `followFirstResponder`, which walks the chain and
 * renews what is observed. A popover has its own row over the hidden `_barView`, which goes on
 * following the focus meanwhile.
 */
#include "platform/toolkit/strip/PNKeyrailWindow.h"

#include "platform/graphics/PNImage.h"
#include "platform/graphics/PNImageNames.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/strip/private/KeyrailView.h"

namespace {

constexpr double sideMargin = 4;
constexpr double closeButtonWidth = 36;
constexpr double dimmedAlpha = 0.2;
/// No window has the keyboard for a moment while it passes from one to another.
constexpr double withdrawalDelay = 0.25;
/// No finger of a touchscreen has it.
constexpr std::int64_t mouseIdentity = -1;

// Null tells `sendEvent` to pass the event on unchanged, as for a right click, or for a mouse
// event that stems from a touch.
std::optional<PNTouchPhase> touchPhaseOfMouse(const PNEvent& event) {
    if (event.isFromTouch)
        return std::nullopt;
    switch (event.type) {
    case PNEventType::LeftMouseDown: return PNTouchPhase::Began;
    case PNEventType::LeftMouseDragged: return PNTouchPhase::Moved;
    case PNEventType::LeftMouseUp: return PNTouchPhase::Ended;
    default: return std::nullopt;
    }
}

// A content view 600 wide leaves 592 for the row, from 4 to 596.
void addBetweenMargins(PNView& content, const std::shared_ptr<PNView>& view) {
    content.addSubview(view);
    PNLayoutConstraint::activate({view->leftAnchor() == content.leftAnchor() + sideMargin,
                                  view->rightAnchor() == content.rightAnchor() - sideMargin,
                                  view->topAnchor() == content.topAnchor(),
                                  view->bottomAnchor() == content.bottomAnchor()});
}

// The target must declare the action `dismissPopover:`, as `PNPopoverKeyrailItem` does.
std::shared_ptr<PNKeyrailItem> makeCloseItem(PNObject& target) {
    const auto button =
        PNButton::buttonWithImage(PNImage::imageNamed(PNImageNameKeyrailCloseTemplate), &target, "dismissPopover:");
    button->setAccessibilityLabel("Close");
    PNLayoutConstraint::activate({button->widthAnchor() == closeButtonWidth});
    const auto item = PNMake<PNCustomKeyrailItem>("PNKeyrailItemIdentifierClose");
    item->setView(button);
    return item;
}

} // namespace

PNKeyrailWindow::PNKeyrailWindow(double width, std::shared_ptr<PNScreen> screen)
    : PNWindow({0, 0, width, height}, PNWindowStyleMask::Borderless, std::move(screen)),
      _barView(PNMake<KeyrailView>(KeyrailView::Width::Given)) {}

void PNKeyrailWindow::didConstruct() {
    Base::didConstruct();
    setTitle("Control strip");
    setAppearance(PNAppearance::named(PNAppearanceNameDockrow));
    setBackgroundColor(PNColor::blackColor());
    contentView()->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::LeftToRight);
    addBetweenMargins(*contentView(), _barView);

    // Visibility matters because a hidden strip shows no bar and drops its observations of the
    // chain. These two outlast that and start the following again.
    _observations += observe("visible", [this] { followFirstResponder(); });
    _observations += observe(PNApplication::shared(), "keyWindow", [this] { followFirstResponder(); });
}

// Its place

void PNKeyrailWindow::showBelow(PNWindow& window) {
    // Otherwise an earlier window's moves would still place the strip.
    _placeObservations.clear();
    _placeObservations += observe(window, "frame", [this, &window] { placeBy(window); });
    _placeObservations += observe(PNApplication::shared(), "keyWindow", [this] { keyWindowDidChange(); });
    placeBy(window);
    window.addChildWindow(PNRetain(this));
}

// Screen y grows upward here. With a strip 30 high, a window whose bottom is at 20 would put it at
// -10; the screen's edge at 0 stops it, so it covers the window's lowest 10. When the window fills
// the screen, or a shielding window has the keyboard, the strip lies along the top of the screen
// instead.
void PNKeyrailWindow::placeBy(const PNWindow& window) {
    const PNWindow* keyWindow = PNApplication::shared().keyWindow();
    const bool isShielded = keyWindow && keyWindow->level() == PNWindowLevel::Shielding;
    const DWRect screen = (isShielded ? *keyWindow : window).screen()->frame();
    const DWRect above = window.frame();
    if (isShielded || above == screen)
        setFrame({screen.minX(), screen.maxY() - height, screen.width(), height});
    else
        setFrame({above.minX(), std::fmax(above.minY() - height, screen.minY()), above.width(), height});
}

void PNKeyrailWindow::keyWindowDidChange() {
    if (!parentWindow())
        return;
    if (!PNApplication::shared().isActive()) {
        // Withdrawal waits for the delay, and a key window that arrives within it cancels the
        // timer below, so the strip does not flicker as focus passes between windows.
        if (isVisible())
            _withdrawalTimer = PNTimer::after(withdrawalDelay, PNQueue::main(), ifAlive([this] { withdraw(); }));
        return;
    }
    _withdrawalTimer.invalidate();
    placeBy(*parentWindow());
    // Brings back only a strip that `withdraw` took away, not one that was hidden for another
    // reason.
    if (std::exchange(_isWithdrawn, false) && parentWindow()->isVisible())
        orderFront();
}

void PNKeyrailWindow::withdraw() {
    // Read before `orderOut`, after which the strip is no longer visible.
    _isWithdrawn = isVisible();
    orderOut();
}

// Its bar

const std::shared_ptr<PNKeyrail>& PNKeyrailWindow::shownKeyrail() const {
    return _barView->shownKeyrail();
}

/// Asking for a bar and showing it runs the host's code, which may move the focus again.
void PNKeyrailWindow::followFirstResponder() {
    // A call from within the loop only leaves this mark, and the outer call goes round again. Were
    // it to show a bar itself, the outer call could then put its older one on top.
    _mustFollowAgain = true;
    if (_isFollowing)
        return;
    const PNScopedValue following(_isFollowing, true);
    // The mark is cleared before the pass, not after, so that a request made during it is kept.
    while (std::exchange(_mustFollowAgain, false))
        _barView->showKeyrail(observeResponderChain());
}

/// Answers the first bar along the chain, and observes all that could make it another.
std::shared_ptr<PNKeyrail> PNKeyrailWindow::observeResponderChain() {
    _chainObservations.clear();
    const PNApplication& application = PNApplication::shared();
    PNWindow* window = application.keyWindow() ? application.keyWindow() : application.mainWindow();
    if (!window || !isVisible())
        return nullptr;

    const auto follow = [this] { followFirstResponder(); };
    _chainObservations += observe(*window, "firstResponder", follow);
    _chainObservations += observe(*window, "visible", follow);
    // Each responder is retained because `keyrail` may run code that lets go of it. Those beyond
    // the first bar are not observed, as they cannot change the answer.
    for (auto responder = PNRetain(window->firstResponder()); responder;
         responder = PNRetain(responder->nextResponder())) {
        auto bar = responder->keyrail();
        _chainObservations += observe(*responder, "keyrail", follow);
        if (bar)
            return bar;
    }
    return nullptr;
}

// Popovers

void PNKeyrailWindow::showPopover(PNPopoverKeyrailItem& item) {
    // A second request for the same item must not rebuild its row.
    if (shownPopover().get() == &item || !item.popoverKeyrail())
        return;
    dismissPopover();
    const auto view = PNMake<KeyrailView>(KeyrailView::Width::Given);
    // The item is held weakly, but its view must exist. Once that view changes windows, the
    // popover goes too.
    _popover = {PNWeak(&item), view, observe(*item.view(), "window", [this] { dismissPopover(); })};
    _barView->setHidden(true);
    addBetweenMargins(*contentView(), view);
    // An owner's own item is left alone. A close button made here stays with the bar and serves
    // the next showing as well.
    if (!item.popoverKeyrail()->escapeKeyReplacementItem())
        item.popoverKeyrail()->setEscapeKeyReplacementItem(makeCloseItem(item));
    view->showKeyrail(item.popoverKeyrail());
}

void PNKeyrailWindow::dismissPopover() {
    // The state is emptied first, so if taking the row down leads back here, the second call finds
    // no view and returns.
    const Popover popover = std::exchange(_popover, {});
    if (!popover.view)
        return;
    popover.view->showKeyrail(nullptr);
    popover.view->removeFromSuperview();
    _barView->setHidden(false);
}

// Dimming

void PNKeyrailWindow::dimAll(double duration) {
    for (const auto& window : PNApplication::shared().windows())
        if (auto* strip = dynamic_cast<PNKeyrailWindow*>(window.get()))
            strip->dim(duration);
}

void PNKeyrailWindow::dim(double duration) {
    const auto fadeTo = [this, duration](double alpha) {
        PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
            context.duration = duration;
            contentView()->animator().setAlphaValue(alpha);
        });
    };
    fadeTo(dimmedAlpha);

    using enum PNEventMask;
    // The first input of any of these kinds brings the strip back over the same duration, and the
    // monitor then ends itself.
    _wakeObservation = PNApplication::shared().monitorEvents(
        AnyMouseDown | MouseMoved | ScrollWheel | KeyDown | DirectTouch, [this, fadeTo](const PNEvent&) {
            fadeTo(1);
            _wakeObservation.cancel();
            return false;
        });
}

// Touches

void PNKeyrailWindow::sendEvent(const PNEvent& event) {
    const auto phase = touchPhaseOfMouse(event);
    if (!phase)
        return Base::sendEvent(event);

    // Through the queue, where gesture recognizers see it, and where it is the mouse again for an ordinary control.
    layoutIfNeeded();
    PNEvent touch = event;
    touch.type = PNEventType::DirectTouch;
    // Press, drag and release carry the same identity, so they read as one finger that begins,
    // moves and ends. The copy comes back here as `DirectTouch`, for which `touchPhaseOfMouse`
    // answers null, so it is not converted again.
    touch.touches = {{mouseIdentity, *phase, event.locationInWindow}};
    PNApplication::shared().postEvent(std::move(touch), true);
}
