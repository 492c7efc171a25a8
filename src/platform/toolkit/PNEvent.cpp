/*
 * Converts the places of events and touches between view, window and screen coordinates, going
 * over the screen when two windows are involved, and picks out touches by phase and view.
 */
#include "platform/toolkit/PNEvent.h"

#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/private/Pointer.h"

DWPoint PNTouch::locationInView(const PNView* target) const {
    return target ? target->convertPointFromView(locationInWindow, nullptr) : locationInWindow;
}

DWPoint PNEvent::mouseLocation() {
    return Pointer::shared().location();
}

DWPoint PNEvent::locationInView(const PNView& view) const {
    // Only a view in a window other than the event's live one needs the detour over the screen; a
    // view without a window takes the point as it is.
    const bool isElsewhere = view.window() && !window.expired() && view.window() != window.lock().get();
    const DWPoint point = isElsewhere ? view.window()->convertPointFromScreen(locationOnScreen()) : locationInWindow;
    return view.convertPointFromView(point, nullptr);
}

DWPoint PNEvent::locationOnScreen() const {
    const auto source = window.lock();
    return source ? source->convertPointToScreen(locationInWindow) : locationInWindow;
}

PNEvent PNEvent::inWindow(PNWindow& other) const {
    PNEvent event = *this;
    if (!window.expired() && window.lock().get() != &other)
        event.locationInWindow = other.convertPointFromScreen(locationOnScreen());
    event.window = PNWeak(&other);
    return event;
}

std::vector<PNTouch> PNEvent::touchesMatchingPhase(PNTouchPhase phases, const PNView* view) const {
    std::vector<PNTouch> matching;
    for (const PNTouch& touch : touches) {
        const auto touched = touch.view.lock();
        // A touch whose view is gone or was not filled in passes the filter for any view.
        if (PNHasAny(phases, touch.phase) && (!view || !touched || touched->isDescendantOf(view)))
            matching.push_back(touch);
    }
    return matching;
}
