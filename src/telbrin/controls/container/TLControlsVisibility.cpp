/*
 * Keeps one flag that says whether the controls show, and works it out again when an event, a
 * timer or a request changes the reasons for showing them. Those reasons include a count of holds
 * and two timers. The decisions go through showOrHideControls, which publishes a changed flag and
 * has the delegate animate it. Each hold must be matched by one release, or the count never
 * returns to zero.
 */
#include "telbrin/controls/container/TLControlsVisibility.h"

#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNCursor.h"
#include "platform/toolkit/PNWindow.h"

#include <algorithm>

namespace {

constexpr double hidingDelay = 3;

bool movesFocus(const PNEvent& event) {
    return PNApplication::shared().isFullKeyboardAccessEnabled() &&
           (event.keyCharacter() == PNTabCharacter || event.keyCharacter() == PNBackTabCharacter);
}

// A faded-out or detached view doesn't count, so a pointer resting where hidden controls lie
// doesn't bring them back. Both the pointer and the rectangle are in screen coordinates.
bool isUnderMouse(const std::shared_ptr<PNView>& view) {
    return view && view->window() && !view->isHidden() && view->alphaValue() > 0 &&
           view->isMouseInRect(PNEvent::mouseLocation(), view->convertRectToScreen(view->visibleRect()));
}

} // namespace

void TLControlsVisibility::declareKeys(PNKeys<Self>& keys) {
    keys.add("showsControlsPane", &Self::showsControlsPane);
}

void TLControlsVisibility::start() {
    _isStarted = true;
    showOrHideControls();
}

void TLControlsVisibility::showOrHideControls() {
    // An observer may let go of the host.
    const auto keepView = PNRetain(&_view);
    // An unchanged answer ends here, so no animation group runs for it.
    if (!_isStarted || !keepView || !assignIfChanged("showsControlsPane", _showsControlsPane, shouldShow()))
        return;
    PNAnimationContext::runAnimationGroup(
        [this](PNAnimationContext&) { _delegate.animateControlsVisibility(_showsControlsPane); });
}

bool TLControlsVisibility::shouldShow() {
    // Enhanced accessibility wins over the delegate, and the delegate's answer wins over holds,
    // timers and the pointer.
    if (PNApplication::shared().isAccessibilityEnhancedUserInterfaceEnabled())
        return true;
    if (const auto required = _delegate.requiredControlsVisibility())
        return *required;
    return _showControlsCount > 0 || _mouseTimer.isValid() || _temporaryTimer.isValid() || isMouseInNoHideArea();
}

bool TLControlsVisibility::isMouseInNoHideArea() {
    const PNView::Views views = _delegate.viewsThatKeepControlsShown();
    return std::any_of(views.begin(), views.end(), isUnderMouse);
}

void TLControlsVisibility::setTracksMouse(bool tracksMouse) {
    using enum PNTrackingAreaOptions;
    if (tracksMouse && !_trackingArea)
        _trackingArea = _view.addTrackingArea(
            {.options = MouseEnteredAndExited | MouseMoved | ActiveAlways | InVisibleRect, .owner = PNWeak(&_view)});
    else if (!tracksMouse && _trackingArea)
        _view.removeTrackingArea(std::exchange(_trackingArea, nullptr));
}

void TLControlsVisibility::showControlsIfNeeded() {
    ++_showControlsCount;
    showOrHideControls();
}

void TLControlsVisibility::hideControlsIfPossible() {
    --_showControlsCount;
    showOrHideControls();
}

void TLControlsVisibility::hideControlsIfPossibleAfterDelay() {
    // The timer must run before the hold is dropped; the other way round, the controls could hide
    // and show again at once.
    showControlsTemporarily();
    hideControlsIfPossible();
}

void TLControlsVisibility::hideControlsForAuxiliaryControl() {
    const PNWindow* window = _view.window();
    if (window &&
        _view.bounds().contains(_view.convertPointFromView(window->mouseLocationOutsideOfEventStream(), nullptr)))
        hideControlsIfPossibleAfterDelay();
    else
        hideControlsIfPossible();
}

void TLControlsVisibility::showControlsTemporarily() {
    _temporaryTimer = PNTimer::after(hidingDelay, ifAlive([this] { hideControlsAndCursorIfPossible(); }));
    showOrHideControls();
}

// A key is judged by the controls as the user saw them; a click has its effect on them first.
void TLControlsVisibility::handleEvent(PNResponder::EventMethod method, const PNEvent& event,
                                       const std::function<void()>& handle) {
    // The handler may let go of the host, which owns this object, and a key press is still to be
    // noted after it.
    const auto keepView = PNRetain(&_view);
    const bool isKeyPress = method == &PNResponder::keyDown;
    if (!isKeyPress)
        noteEvent(method, event);
    handle();
    if (isKeyPress)
        noteEvent(method, event);
}

void TLControlsVisibility::noteEvent(PNResponder::EventMethod method, const PNEvent& event) {
    if (method == &PNResponder::mouseEntered) {
        noteMouseMovement();
    } else if (method == &PNResponder::mouseMoved) {
        // The mouse timer takes over from a temporary showing, so that the controls can hide as
        // soon as the pointer leaves.
        _temporaryTimer.invalidate();
        noteMouseMovement();
    } else if (method == &PNResponder::mouseExited) {
        _mouseTimer.invalidate();
        showOrHideControls();
    } else if (method == &PNResponder::mouseDown || method == &PNResponder::mouseDragged) {
        // A press arms the flag and a drag clears it, so the release after a drag hides nothing.
        _hideControlsOnMouseUp = method == &PNResponder::mouseDown;
    } else if (method == &PNResponder::mouseUp) {
        noteClick();
    } else if (method == &PNResponder::keyDown && movesFocus(event)) {
        showControlsTemporarily();
    }
}

void TLControlsVisibility::noteMouseMovement() {
    _mouseTimer = PNTimer::after(hidingDelay, ifAlive([this] { hideControlsAndCursorIfPossible(); }));
    showOrHideControls();
}

void TLControlsVisibility::noteClick() {
    if (!_hideControlsOnMouseUp || (_view.window() && _view.window()->attachedSheet()))
        return;
    _hideControlsOnMouseUp = false;
    // Both timers end, but a hold, a pointer on the controls or the delegate can still keep them
    // shown.
    _temporaryTimer.invalidate();
    _mouseTimer.invalidate();
    hideControlsAndCursorIfPossible();
}

void TLControlsVisibility::hideControlsAndCursorIfPossible() {
    showOrHideControls();
    // The cursor goes only if the controls are hidden, and comes back with the next movement.
    if (!_showsControlsPane)
        PNCursor::setHiddenUntilMouseMoves(true);
}
