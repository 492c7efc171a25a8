/*
 * Turns the phases of a touch into changes of the slider's value, either by scrubbing or by one
 * skip for a tap. The began handler fills `_touch`, and the later handlers act only on the touch
 * with that identity. Both kinds of change go through `chooseValue`, and a touch ends in
 * `stopTracking`, which balances the `willStartTracking` that let it begin.
 */
#include "telbrin/strip/shared/TLStripElapsedTimeView.h"
#include "telbrin/strip/shared/TLStripSlider.h"

namespace {
/// How far beside the knob's body a finger still grips it.
constexpr double gripReach = 34.5;
} // namespace

void TLStripSlider::touchesBeganWithEvent(const PNEvent& event) {
    const auto self = PNRetain(this);
    const auto touches = event.touchesMatchingPhase(PNTouchPhase::Began, this);
    // `willStartTracking` is asked last, because a true from it has to be followed by
    // `didStopTracking`.
    if (_touch || touches.empty() || !willStartTracking())
        return;

    const DWPoint location = touches.front().locationInView(this);
    const DWRect knob = _knobView->alignmentRectForFrame(_knobView->frame());
    const bool gripsKnob = knob.insetBy(-gripReach, 0).contains(location);
    // A gripped knob keeps its distance from the finger, so it does not jump; elsewhere half its
    // width centres it under the finger.
    _touch = {.identity = touches.front().identity,
              .startLocation = location,
              .offset = gripsKnob ? location.x - knob.minX() : knob.width() / 2,
              .isScrubbing = gripsKnob || !_skipsWhenTapped};
    if (_touch->isScrubbing)
        scrubTo(location);
}

void TLStripSlider::touchesMovedWithEvent(const PNEvent& event) {
    const auto self = PNRetain(this);
    const auto location = trackedLocation(event, PNTouchPhase::Touching);
    if (!location)
        return;
    constexpr double slack = distanceRequiredToStartScrubbing;
    // Movement in either direction counts, and the flag stays set even if the finger returns to
    // its start.
    if (!DWRect(_touch->startLocation, {}).insetBy(-slack, -slack).contains(*location))
        _touch->isScrubbing = true;
    if (_touch->isScrubbing)
        scrubTo(*location);
}

void TLStripSlider::touchesEndedWithEvent(const PNEvent& event) {
    const auto self = PNRetain(this);
    const auto location = trackedLocation(event, PNTouchPhase::Ended);
    if (!location)
        return;
    // The skip still reads `_touch`, so it has to come before `endTouch`.
    if (!_touch->isScrubbing)
        skipToward(*location);
    endTouch();
}

void TLStripSlider::touchesCancelledWithEvent(const PNEvent& event) {
    const auto self = PNRetain(this);
    if (trackedLocation(event, PNTouchPhase::Cancelled))
        endTouch();
}

// A result also means that `_touch` is set, which the callers rely on.
std::optional<DWPoint> TLStripSlider::trackedLocation(const PNEvent& event, PNTouchPhase phases) const {
    for (const PNTouch& touch : event.touchesMatchingPhase(phases, this))
        if (_touch && touch.identity == _touch->identity)
            return touch.locationInView(this);
    return std::nullopt;
}

double TLStripSlider::normalizedValueForTouch(DWPoint location) const {
    if (!(trackLength() > 0))
        return PNNaN;
    // With a left inset of 10, an offset of 5 and a track of 200, a finger at 115 gives 100 / 200
    // = 0.5.
    return PNClamp((location.x - alignmentRectInsets().left - _touch->offset) / trackLength(), 0, 1);
}

void TLStripSlider::scrubTo(DWPoint location) {
    const double position = normalizedValueForTouch(location);
    if (const double value = _minValue + position * (_maxValue - _minValue); std::isfinite(value)) {
        updateKnobThumbnail(position, value);
        chooseValue(value);
    }
    // The seek may have changed the range, and so ended the touch.
    if (!_touch)
        return;
    _knobView->expandAfterDelay();
    if (_elapsedTimeView) {
        _elapsedTimeView->setTime(_currentValue);
        _elapsedTimeView->setHidden(false);
        placeElapsedTime();
    }
}

void TLStripSlider::skipToward(DWPoint location) {
    // NaN on either side, as for an empty range, means no skip; a lead of exactly 0 skips back.
    const double lead = normalizedValueForTouch(location) - normalizedCurrentValue();
    if (!std::isnan(lead))
        chooseValue(_currentValue + (lead > 0 ? skipDuration : -skipDuration));
}

void TLStripSlider::stopTracking() {
    // `_touch` is emptied before the calls below, so a nested call returns here and
    // `didStopTracking` runs once.
    if (!std::exchange(_touch, std::nullopt))
        return;
    didStopTracking();
    _knobView->setExpanded(false);
}

void TLStripSlider::endTouch() {
    stopTracking();
    if (_elapsedTimeView)
        _elapsedTimeView->setHidden(true);
}
