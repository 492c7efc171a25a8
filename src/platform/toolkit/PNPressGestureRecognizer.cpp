/*
 * Turns the touches of one finger into a press gesture. A touch that begins starts a timer in
 * `follow`; unless the finger lifts or strays first, the timer enters Began, and later touches
 * enter Changed and then Ended or Cancelled. The target hears of each of these through `enter`,
 * which sends the action.
 */
#include "platform/toolkit/PNPressGestureRecognizer.h"

#include "platform/toolkit/PNApplication.h"

namespace {

/// A finger that travels further before the time is up is dragging, not pressing.
constexpr double allowableMovement = 10;

} // namespace

PNPressGestureRecognizer::PNPressGestureRecognizer(PNObject* target, std::string action)
    : _target(PNWeak(target)), _action(std::move(action)) {}

DWPoint PNPressGestureRecognizer::locationInView(const PNView* view) const {
    return view ? view->convertPointFromView(_location, nullptr) : _location;
}

void PNPressGestureRecognizer::follow(const PNTouch& touch, const std::function<void()>& didRecognize) {
    using enum PNGestureRecognizerState;
    _location = touch.locationInWindow;
    const bool isTouching = PNHasAny(touch.phase, PNTouchPhase::Touching);

    if (touch.phase == PNTouchPhase::Began) {
        _state = Possible;
        _startLocation = _location;
        const auto recognize = [this, didRecognize] {
            didRecognize();
            enter(Began);
        };
        _pressTimer = PNTimer::after(_minimumPressDuration, ifAlive(recognize), PNRunLoopMode::Common);
    } else if (_state == Possible) {
        const DWPoint travel = _location - _startLocation;
        // The state stays Possible, so the remaining touches of a failed press send nothing.
        // Travel is the straight distance from the start: 6 across and 8 up make exactly 10, which
        // still counts as resting.
        if (!isTouching || std::hypot(travel.x, travel.y) > allowableMovement)
            _pressTimer.invalidate();
    } else if (touch.phase == PNTouchPhase::Moved) {
        enter(Changed);
    } else if (!isTouching) {
        enter(touch.phase == PNTouchPhase::Ended ? Ended : Cancelled);
        // Set without `enter`, as the target has already heard the end.
        _state = Possible;
    }
}

void PNPressGestureRecognizer::enter(PNGestureRecognizerState state) {
    _state = state;
    if (const auto target = _target.lock())
        PNApplication::shared().sendAction(_action, target.get(), this);
}
