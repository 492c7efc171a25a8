// Which view gets which event.

#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/private/Touchscreen.h"
#include "platform/toolkit/private/WindowSurface.h"

#include <algorithm>

namespace {

// Holds the receiver during the call, since its handler may drop the last other reference to it. A
// null responder gets nothing.
void send(PNResponder* responder, PNResponder::EventMethod method, const PNEvent& event) {
    if (const auto receiver = PNRetain(responder))
        (*receiver.*method)(event);
}

// Null for every other phase, which `sendTouches` takes to mean that there is nothing to deliver.
PNResponder::EventMethod methodForTouchPhase(PNTouchPhase phase) {
    switch (phase) {
    case PNTouchPhase::Began: return &PNResponder::touchesBeganWithEvent;
    case PNTouchPhase::Moved: return &PNResponder::touchesMovedWithEvent;
    case PNTouchPhase::Ended: return &PNResponder::touchesEndedWithEvent;
    case PNTouchPhase::Cancelled: return &PNResponder::touchesCancelledWithEvent;
    default: return nullptr;
    }
}

} // namespace

// Null while a sheet is attached, so presses, scrolling and gestures reach no view of this window
// until the sheet ends.
PNView* PNWindow::viewAtPoint(DWPoint point) const {
    return _contentView && !_ignoresMouseEvents && !attachedSheet() ? _contentView->hitTest(point) : nullptr;
}

void PNWindow::sendEvent(const PNEvent& event) {
    const auto self = PNRetain(this);
    // Frames must be current before `viewAtPoint` tests the location against them.
    layoutIfNeeded();
    const auto toFirstResponder = [&](EventMethod method) { send(firstResponder(), method, event); };
    const auto toViewUnderPointer = [&](EventMethod method) {
        send(viewAtPoint(event.locationInWindow), method, event);
    };
    // Drags and the mouse up go to the view that took the press, wherever the pointer is by then.
    // The press is forgotten before the mouse up is delivered, so that one begun inside the
    // handler is not wiped afterwards. A view that has left this window in the meantime gets
    // nothing.
    const auto toPressedView = [&](EventMethod method) {
        const auto view = _pressedView.lock();
        if (event.matches(PNEventMask::AnyMouseUp))
            _pressedView.reset();
        if (view && view->window() == this)
            send(view.get(), method, event);
    };

    switch (event.type) {
        using enum PNEventType;
    case LeftMouseDown: return sendMouseDown(event, &PNResponder::mouseDown);
    case RightMouseDown: return sendMouseDown(event, &PNResponder::rightMouseDown);
    case OtherMouseDown: return sendMouseDown(event, &PNResponder::otherMouseDown);
    case LeftMouseDragged: return toPressedView(&PNResponder::mouseDragged);
    case RightMouseDragged: return toPressedView(&PNResponder::rightMouseDragged);
    case OtherMouseDragged: return toPressedView(&PNResponder::otherMouseDragged);
    case LeftMouseUp: return toPressedView(&PNResponder::mouseUp);
    case RightMouseUp: return toPressedView(&PNResponder::rightMouseUp);
    case OtherMouseUp: return toPressedView(&PNResponder::otherMouseUp);
    case Pressure: return toPressedView(&PNResponder::pressureChangeWithEvent);
    case ScrollWheel: return toViewUnderPointer(&PNResponder::scrollWheel);
    case Magnify: return toViewUnderPointer(&PNResponder::magnifyWithEvent);
    case Rotate: return toViewUnderPointer(&PNResponder::rotateWithEvent);
    case Swipe: return toViewUnderPointer(&PNResponder::swipeWithEvent);
    case BeginGesture: return toViewUnderPointer(&PNResponder::beginGestureWithEvent);
    case EndGesture: return toViewUnderPointer(&PNResponder::endGestureWithEvent);
    case TabletPoint: return toViewUnderPointer(&PNResponder::tabletPoint);
    case CursorUpdate: return toViewUnderPointer(&PNResponder::cursorUpdate);
    case TabletProximity: return toFirstResponder(&PNResponder::tabletProximity);
    case KeyDown: return sendKeyDown(event);
    case KeyUp: return toFirstResponder(&PNResponder::keyUp);
    case FlagsChanged: return toFirstResponder(&PNResponder::flagsChanged);
    case DirectTouch: return sendTouches(event);
    case MouseMoved: return _acceptsMouseMovedEvents ? toFirstResponder(&PNResponder::mouseMoved) : void();
    case MouseEntered:
    case MouseExited:
    case ApplicationDefined: return;
    }
}

void PNWindow::sendMouseDown(const PNEvent& event, EventMethod method) {
    const auto view = PNRetain(viewAtPoint(event.locationInWindow));
    // Stored even when null, so that drags after a press on nothing do not go to the view of an
    // earlier press.
    _pressedView = view;
    if (!view)
        return;
    // Only the left button moves the focus, and it does so before the view hears of the press.
    if (event.type == PNEventType::LeftMouseDown)
        focusClickedView(*view);
    send(view.get(), method, event);
}

/// A click on a plain view that only covers its superview, such as an overlay, is a click on that superview.
void PNWindow::focusClickedView(PNView& view) {
    for (PNView* candidate = &view; candidate && candidate->takesFocusOnClick(); candidate = candidate->superview()) {
        if (candidate->acceptsFirstResponder()) {
            makeFirstResponder(candidate);
            return;
        }
    }
}

/// Reached by drags that no view wants.
void PNWindow::mouseDragged(const PNEvent& event) {
    const auto view = _pressedView.lock();
    if (!_movableByWindowBackground || _fullScreen || !view || !view->mouseDownCanMoveWindow())
        return Base::mouseDragged(event);
    // Ends the press as far as views are concerned: what follows of this drag, and its mouse up,
    // is sent to none of them.
    _pressedView.reset();
    surface().beginUserMove();
}

void PNWindow::sendKeyDown(const PNEvent& event) {
    // Key equivalents anywhere in the content come before the first responder, which gets the key
    // only when none of them takes it.
    const auto content = _contentView;
    if (!content || !content->performKeyEquivalent(event))
        send(firstResponder(), &PNResponder::keyDown, event);
}

// A touch stays with the view that took it when it began, wherever it moves. Each view gets one
// call per phase, with the whole event: two fingers moving on one view make one
// `touchesMovedWithEvent`, while one moving and one lifting make two calls, one for each phase.
void PNWindow::sendTouches(const PNEvent& original) {
    PNEvent event = original;
    std::vector<std::pair<std::shared_ptr<PNView>, EventMethod>> deliveries;
    for (PNTouch& touch : event.touches) {
        if (touch.phase == PNTouchPhase::Began)
            _touchedViews[touch.identity] = PNWeak(Touchscreen::viewTakingTouchAt(*this, touch.locationInWindow));
        // An identity whose beginning was not seen here gets an empty entry, so its touch has no
        // view and is dropped below.
        touch.view = _touchedViews[touch.identity];
        // The touch has its view by now, so the entry can go, and a later touch may use the same
        // identity.
        if (!PNHasAny(touch.phase, PNTouchPhase::Touching))
            _touchedViews.erase(touch.identity);

        // The pair owns the view, which keeps all receivers alive until the last delivery,
        // whatever the earlier handlers do.
        const std::pair delivery(touch.view.lock(), methodForTouchPhase(touch.phase));
        if (delivery.first && delivery.second && std::count(deliveries.begin(), deliveries.end(), delivery) == 0)
            deliveries.push_back(delivery);
    }
    std::erase_if(event.touches, [](const PNTouch& touch) { return touch.view.expired(); });
    for (const auto& [view, method] : deliveries)
        send(view.get(), method, event);
}

std::optional<PNEvent> PNWindow::nextEventMatchingMask(PNEventMask mask) {
    const auto self = PNRetain(this);
    // The wait also ends when the window stops being visible, and the caller then gets no event.
    // The window is retained because events handled meanwhile may release it.
    const auto event = PNApplication::shared().nextEventUnless(mask, [this] { return !_visible; });
    if (!event)
        return std::nullopt;
    return event->inWindow(*this);
}
