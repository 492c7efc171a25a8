/*
 * Carries a press, a touch or a key through to new values in the view, and tells the delegate
 * about it. A press or touch goes through grab(), which leaves a _grab behind; keys go through
 * adjust(), which uses a timer instead. The pointer's place becomes a time in pointedValue(), is
 * limited by allowedValue(), and is written by movePart(). While a handle is held, the zoom may be
 * asked to zoom in or to scroll, and followScroll() then moves the handle. Tracking ends through
 * finish().
 */
#include "telbrin/trim/TLTrimViewTracker.h"

#include "platform/toolkit/PNApplication.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/trim/TLTrimViewZoom.h"
#include "telbrin/utilities/TLUpdateBinding.h"

namespace {

using Delegate = TLTrimViewDelegate;
using Part = TLTrimViewPart;

constexpr double adjustmentDuration = 0.5;

std::string_view keyOfPart(Part part) {
    return part == Part::SelectionStart ? "selectionStart"
           : part == Part::SelectionEnd ? "selectionEnd"
                                        : "currentValue";
}

} // namespace

template <class... Arguments>
void TLTrimViewTracker::tellDelegate(void (Delegate::*method)(TLTrimView&, Arguments...), Arguments... arguments) {
    if (const auto delegate = _view.delegate())
        (*delegate.*method)(_view, arguments...);
}

// Starting and stopping

bool TLTrimViewTracker::canStart() const {
    const auto delegate = _view.delegate();
    return !delegate || delegate->trimViewCanStartTracking(_view);
}

bool TLTrimViewTracker::start(Part part, std::optional<Grab> grab) {
    // The state is set before the delegate is told, so that a finish() from inside that call has
    // something to end. The result tells whether the tracking outlived it.
    _part = part;
    _grab = grab;
    _view.setNeedsLayout();
    tellDelegate(&Delegate::trimViewWillStartTracking, part);
    return _part != Part::None;
}

bool TLTrimViewTracker::grab(const TLTrimViewGeometry::Hit& hit, DWPoint location, std::optional<std::int64_t> touch) {
    // The delegate is asked while keys still track, and one that allows a single tracking at a time refuses.
    if (_grab || hit.part == Part::None || !canStart())
        return false;
    // Ends a run of keys, so that the delegate hears of its stop before the next start.
    finish();
    if (!start(hit.part, Grab{hit.offset, touch, location}))
        return false;
    _zoom.cancelZoomOut(); // this grab's own release sees to that
    return true;
}

void TLTrimViewTracker::finish() {
    if (_part == Part::None)
        return;
    const auto keepAlive = PNRetain(&_view);
    // Needs the grab, which is about to go. NaN stands for keys and is not used, as only a grab
    // zooms out.
    const double releaseValue = _grab ? pointedValue() : PNNaN;
    // Both are cleared before any call goes out: a finish() from inside one returns at once, and
    // the delegate hears of the stop a single time.
    const Part part = std::exchange(_part, Part::None);
    const auto grab = std::exchange(_grab, std::nullopt);
    _stopTimer.invalidate();
    _view.setNeedsLayout();

    if (grab)
        _zoom.zoomOut(releaseValue);
    if (grab && !grab->touch)
        tellDelegate(&Delegate::trimViewHideTimeIndicatorPopover);
    tellDelegate(&Delegate::trimViewDidStopTracking, part);
    if (grab && grab->touch)
        tellDelegate(&Delegate::trimViewHideTimeIndicatorPopover);
}

// Keys and screen readers

void TLTrimViewTracker::adjust(Part part, double value) {
    const auto keepAlive = PNRetain(&_view);
    if (!TLTrimViewPartIsHandle(part) && part != Part::CurrentValue)
        return;
    if (_part == Part::None && (!canStart() || !start(part, std::nullopt)))
        return;
    // Under a grab the value still moves, but the tracked part and the end of the tracking stay
    // with the pointer.
    if (!_grab) {
        _part = part;
        _stopTimer = PNTimer::after(adjustmentDuration, [this] { finish(); });
    }
    movePart(part, allowedValue(part, value));
    PNAccessibilityPostNotification(*_view.indicatorAccessibilityElementForPart(part),
                                    PNAccessibilityNotification::ValueChanged);
}

// The mouse

void TLTrimViewTracker::trackMouse(const PNEvent& press) {
    const auto keepAlive = PNRetain(&_view);
    const DWPoint location = press.locationInView(_view);
    const auto hit = _view.geometry().hitTest(location);
    if (!grab(hit, location, std::nullopt))
        return;
    // The press itself brings the popover to the pointer's time at once.
    tellDelegate(&Delegate::trimViewShowTimeIndicatorPopoverWithValue, hit.jumps || !TLTrimViewPartIsHandle(hit.part)
                                                                           ? _view.minValue()
                                                                           : TLTrimViewValueForPart(_view, hit.part));

    constexpr auto mask = PNEventMask::LeftMouseUp | PNEventMask::LeftMouseDragged | PNEventMask::Pressure;
    // The delegate may have ended the grab, and a view out of sight may never see the release.
    const auto isOver = [this] { return !_grab || !_view.window() || !_view.window()->isVisible(); };
    std::optional<PNEvent> event = press;
    while (event && event->type != PNEventType::LeftMouseUp && !isOver()) {
        followMouse(*event);
        event = PNApplication::shared().nextEventUnless(mask, isOver);
    }
    finish();
}

// Every event calls off the zoom of a hold, and only a press or a drag asks for it anew.
void TLTrimViewTracker::followMouse(const PNEvent& event) {
    _grab->location = event.locationInView(_view);
    _zoom.cancelZoomIn();
    if (event.type == PNEventType::Pressure)
        return followPressure(event.stage);
    // While the time axis is in motion, a resting pointer would seem to drag. Its place is stored
    // all the same, for finish() may read it.
    if (_zoom.isZooming())
        return;
    const double value = pointedValue();
    if (!_zoom.isZoomed() && TLTrimViewPartIsHandle(_part))
        _zoom.zoomInAfterHold(value);
    drag(event);
    if (!_zoom.isScrolling())
        tellDelegate(&Delegate::trimViewDidChangeTimeIndicatorPopoverValue, value);
}

void TLTrimViewTracker::followPressure(int stage) {
    // Going from stage 1 to 2 zooms in without the wait of a hold; going from 0 to 1 is the press
    // itself and is just noted.
    const int formerStage = std::exchange(_grab->pressureStage, stage);
    if (formerStage >= 1 && stage > formerStage && TLTrimViewPartIsHandle(_part) && !_zoom.isZooming())
        _zoom.zoomIn(pointedValue());
}

double TLTrimViewTracker::pointedValue() const {
    const auto geometry = _view.geometry();
    // A pointer at 210 with an offset of 6 stands for the value at 216, so a handle does not jump
    // when it is taken off its place.
    return PNClamp(geometry.valueForX(_grab->location.x + _grab->offset), geometry.displayedMinValue,
                   geometry.displayedMaxValue);
}

// Touches

void TLTrimViewTracker::touchesBegan(const PNEvent& event) {
    const auto keepAlive = PNRetain(&_view);
    const auto touches = event.touchesMatchingPhase(PNTouchPhase::Began, &_view);
    if (touches.empty())
        return;
    const DWPoint location = touches.front().locationInView(&_view);
    if (!grab(_view.geometry().hitTest(location), location, touches.front().identity))
        return;
    // Read before drag(): should that bring the tracking to an end, there is no grab left to read.
    const double value = pointedValue();
    drag(event);
    if (TLTrimViewPartIsHandle(_part)) {
        _zoom.zoomInAfterHold(value);
        tellDelegate(&Delegate::trimViewShowTimeIndicatorPopoverWithValue, value);
    }
}

void TLTrimViewTracker::touchesMoved(const PNEvent& event) {
    const auto keepAlive = PNRetain(&_view);
    if (!takeTouchLocation(event, PNTouchPhase::Touching) || _zoom.isZooming())
        return;
    const double value = pointedValue();
    drag(event);
    if (!TLTrimViewPartIsHandle(_part))
        return;
    _zoom.zoomInAfterHold(value);
    if (!_zoom.isScrolling())
        tellDelegate(&Delegate::trimViewDidChangeTimeIndicatorPopoverValue, value);
}

void TLTrimViewTracker::touchesEnded(const PNEvent& event) {
    // The place of the release is stored first, since finish() centres the zoom-out on it.
    if (takeTouchLocation(event, PNTouchPhase::Ended | PNTouchPhase::Cancelled))
        finish();
}

bool TLTrimViewTracker::takeTouchLocation(const PNEvent& event, PNTouchPhase phases) {
    for (const PNTouch& touch : event.touchesMatchingPhase(phases, &_view)) {
        if (_grab && _grab->touch == touch.identity) {
            _grab->location = touch.locationInView(&_view);
            return true;
        }
    }
    return false;
}

// Dragging and scrolling

void TLTrimViewTracker::drag(const PNEvent& event) {
    const double value = allowedValue(_part, pointedValue());
    if (!TLTrimViewPartIsHandle(_part))
        return movePart(_part, value);
    // An event that starts or stops the scroll moves nothing itself.
    if (startOrStopScrolling(value))
        return;
    if (event.hasModifier(PNEventModifierFlags::Command))
        moveSelection(value);
    else
        movePart(_part, value);
}

// A handle lies beside its value, so on its own side the pointer may go further before the view scrolls.
bool TLTrimViewTracker::startOrStopScrolling(double value) {
    if (!_zoom.isZoomed())
        return false;
    const auto geometry = _view.geometry();
    const double x = _grab->location.x;
    // With the clip from 20 to 420 and handles of 13, the start handle scrolls left of 7, the end
    // handle already left of 20.
    const double left = geometry.clipFrame().minX() - (_part == Part::SelectionStart ? geometry.handleWidth() : 0);
    const double right = geometry.clipFrame().maxX() + (_part == Part::SelectionEnd ? geometry.handleWidth() : 0);
    const bool isBeyondEdge = x < left || x > right;

    if (_zoom.isScrolling() && !isBeyondEdge) {
        _zoom.stopScrolling();
        return true;
    }
    if (!_zoom.isScrolling() && isBeyondEdge && !isAtLimit(value)) {
        _zoom.startScrolling(x < left ? TLTrimViewZoom::Direction::Earlier : TLTrimViewZoom::Direction::Later);
        return true;
    }
    return false;
}

void TLTrimViewTracker::followScroll(double distance) {
    if (!_grab || !TLTrimViewPartIsHandle(_part))
        return;
    const double value = allowedValue(_part, TLTrimViewValueForPart(_view, _part) + distance);
    // The limit itself is still written below, so the handle comes to rest exactly on it.
    if (isAtLimit(value))
        _zoom.stopScrolling();
    movePart(_part, value);
    tellDelegate(&Delegate::trimViewDidChangeTimeIndicatorPopoverValue, value);
}

// Values

double TLTrimViewTracker::allowedValue(Part part, double value) const {
    // In a range of 0 to 60 with a selection of 10 to 40, the start may take 0 to 40, the end 10
    // to 60 and the playhead 10 to 40.
    const double start = std::fmax(_view.minValue(), _view.selectionStart());
    const double end = std::fmin(_view.maxValue(), _view.selectionEnd());
    if (part == Part::SelectionStart)
        return PNClamp(value, _view.minValue(), end);
    return std::fmax(start, std::fmin(value, part == Part::SelectionEnd ? _view.maxValue() : end));
}

bool TLTrimViewTracker::isAtLimit(double value) const {
    // For infinite values allowedValue() gives the two ends of what the part can take.
    return value <= allowedValue(_part, -PNInfinity) || value >= allowedValue(_part, PNInfinity);
}

// The playhead goes with a handle, so that the picture shows where the cut is.
void TLTrimViewTracker::movePart(Part part, double value) {
    const double longest = _view.maximumSelectionDuration();
    // The other end is written first, so that the selection is not too long in between. With a
    // limit of 20 and a selection of 10 to 30, a start moved to 5 first brings the end to 25.
    if (part == Part::SelectionStart && _view.selectionEnd() > value + longest)
        writeValue(Part::SelectionEnd, value + longest);
    if (part == Part::SelectionEnd && _view.selectionStart() < value - longest)
        writeValue(Part::SelectionStart, value - longest);
    if (part != Part::CurrentValue)
        writeValue(part, value);
    writeValue(Part::CurrentValue, value);
}

/// Takes the grabbed handle toward `value` and the other one along. The selection stays in sight if it fits, and
/// otherwise in the range.
void TLTrimViewTracker::moveSelection(double value) {
    const Part part = _part;
    const double length = _view.selectionEnd() - _view.selectionStart();
    if (part == Part::SelectionStart) {
        // A selection of 30 to 50 whose start is dragged to 45, in a view that shows up to 60,
        // stops at 40 to 60.
        const bool fits = length <= _view.displayedMaxValue() - _view.displayedMinValue();
        const double last = fits ? _view.displayedMaxValue() : _view.maxValue();
        value = std::fmax(_view.minValue(), std::fmin(value, last - length));
        writeValue(Part::SelectionEnd, value + length);
    } else {
        // With a selection of 10 to 30 in a range from 0, an end dragged to 15 stops at 20, and
        // the start at 0.
        value = std::fmax(value, _view.minValue() + length);
        writeValue(Part::SelectionStart, value - length);
    }
    movePart(part, value);
}

void TLTrimViewTracker::writeValue(Part part, double value) {
    _view.setValueForKeyPath(value, keyOfPart(part));
    TLUpdateBinding(_view, keyOfPart(part));
}
