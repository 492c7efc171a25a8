/*
 * Splits touches between views, the mouse and gesture recognizers. When a finger lands, its role
 * and recognizers are recorded under its identity and hold until it lifts, wherever it moves. One
 * finger at a time may act as the mouse, and its events are posted to the application's queue.
 */
#include "platform/toolkit/private/Touchscreen.h"

#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNPressGestureRecognizer.h"

Touchscreen& Touchscreen::shared() {
    static auto& touchscreen = *new Touchscreen;
    return touchscreen;
}

PNView* Touchscreen::viewTakingTouchAt(const PNWindow& window, DWPoint point) {
    PNView* view = window.viewAtPoint(point);
    while (view && !view->acceptsTouchEvents())
        view = view->superview();
    return view;
}

bool Touchscreen::filter(PNEvent& event, bool atStart) {
    const auto window = event.window.lock();
    if (!window)
        return false;

    // The list is emptied first, and only touches meant for views are put back.
    for (const PNTouch& touch : std::exchange(event.touches, {})) {
        if (touch.phase == PNTouchPhase::Began)
            land(touch, *window);
        // A copy, since the entry may be erased on the next line while its recognizers are still
        // needed. An unknown identity gives a finger with no role.
        const Finger finger = _fingers[touch.identity];
        if (!PNHasAny(touch.phase, PNTouchPhase::Touching))
            _fingers.erase(touch.identity);

        if (finger.isForView)
            event.touches.push_back(touch);
        actAsMouse(event, touch, atStart);

        // Lets a recognizer take back the click in progress. It does nothing if the finger is no
        // longer the mouse.
        const auto cancelClick = [this, event, touch] {
            actAsMouse(event, {touch.identity, PNTouchPhase::Cancelled, touch.locationInWindow}, false);
        };
        for (const auto& weakRecognizer : finger.recognizers)
            if (const auto recognizer = weakRecognizer.lock())
                recognizer->follow(touch, cancelClick);
    }
    return !event.touches.empty();
}

void Touchscreen::land(const PNTouch& touch, const PNWindow& window) {
    Finger& finger = _fingers[touch.identity] = {};
    finger.isForView = viewTakingTouchAt(window, touch.locationInWindow) != nullptr;
    for (PNView* view = window.viewAtPoint(touch.locationInWindow); view; view = view->superview())
        for (const auto& recognizer : view->gestureRecognizers())
            finger.recognizers.push_back(recognizer);
    // A finger whose window went away never lifts.
    if (!finger.isForView && (!_mouseFinger || _mouseWindow.expired() || !_mouseWindow.lock()->isVisible())) {
        _mouseFinger = touch.identity;
        _mouseWindow = PNWeak(&window);
    }
}

void Touchscreen::actAsMouse(PNEvent event, const PNTouch& touch, bool atStart) {
    // Without a mouse finger the optional is empty and equals no identity, so nothing is posted.
    if (touch.identity != _mouseFinger || touch.phase == PNTouchPhase::Stationary)
        return;
    event.touches.clear();
    event.isFromTouch = true;
    event.clickCount = 1;
    event.locationInWindow = touch.locationInWindow;
    event.pressure = PNHasAny(touch.phase, PNTouchPhase::Touching) ? 1 : 0;
    if (touch.phase == PNTouchPhase::Began) {
        event.type = PNEventType::LeftMouseDown;
    } else if (touch.phase == PNTouchPhase::Moved) {
        event.type = PNEventType::LeftMouseDragged;
    } else {
        event.type = PNEventType::LeftMouseUp;
        // A release off the control is how a mouse takes a click back.
        if (touch.phase == PNTouchPhase::Cancelled)
            event.locationInWindow.y = -10000;
        // Frees the role for the next finger that lands; those already down do not take it over.
        _mouseFinger.reset();
    }
    PNApplication::shared().postEvent(std::move(event), atStart);
}
