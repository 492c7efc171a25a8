/*
 * Ties the slow motion slider to the host view's slow motion range, and the scrubber and time
 * labels to the times which that range produces. Changes run both ways: a new range on the host
 * moves the slider's two ends, and a moved end is written back to the host, with
 * _isWritingSlowMotionRange breaking the loop. slowMotionSlider() must have been called before
 * observeSlowMotionRange, which uses the slider at once. During a drag the labels are cut from
 * their bindings, written directly, and bound again when it ends.
 */
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/utilities/TLViewAdditions.h"

// Made on first use and hidden until updateSlowMotionSlider finds a valid range.
const std::shared_ptr<TLSlowMotionSlider>& TLPlayerControlsViewController::slowMotionSlider() {
    if (!_slowMotionSlider) {
        _slowMotionSlider = TLMakeView<TLSlowMotionSlider>();
        _slowMotionSlider->setDelegate(PNWeak(this));
        _slowMotionSlider->setHidden(true);
    }
    return _slowMotionSlider;
}

// Without a host the range is invalid, which callers treat the same as having no slow motion.
KNTimeRange TLPlayerControlsViewController::slowMotionTimeRange() const {
    const auto host = playerView();
    return host ? host->slowMotionTimeRange() : KNTimeRange::invalid();
}

void TLPlayerControlsViewController::observeSlowMotionRange() {
    _observations += observe("playerView.slowMotionTimeRange", PNObserve::Initial, [this] {
        // A range that came from the slider itself must not be loaded back into it while the user
        // is moving an end.
        if (!_isWritingSlowMotionRange)
            updateSlowMotionSlider();
    });
    // Registered after the initial update above, so that first filling the slider does not write
    // to the host.
    for (const char* key : {"minValue", "maxValue"}) {
        _observations += observe(*_slowMotionSlider, key, [this] {
            const PNScopedValue writing(_isWritingSlowMotionRange, true);
            if (const auto host = playerView())
                host->setSlowMotionTimeRange(rangeOfSlowMotionSlider());
        });
    }
}

void TLPlayerControlsViewController::updateSlowMotionSlider() {
    // Taken as a copy, because setting the minimum can run the observer that writes to the host
    // before the maximum has been set.
    const KNTimeRange range = slowMotionTimeRange();
    if (range.isValid()) {
        const double start = range.start.seconds();
        const double end = range.end().seconds();
        // The slider takes ends as fractions from 0 to 1. A range from 0.2 to 0.8 is passed on,
        // while one from 2 to 5 gives NaN for both ends.
        const bool isNormalized = start >= 0 && end >= start && end <= 1;
        _slowMotionSlider->setMinValue(isNormalized ? start : PNNaN);
        _slowMotionSlider->setMaxValue(isNormalized ? end : PNNaN);
    }
    _slowMotionSlider->setHidden(!range.isValid());
}

// One end without a numeric time makes the whole range invalid, so the host never receives a range
// with half its ends.
KNTimeRange TLPlayerControlsViewController::rangeOfSlowMotionSlider() const {
    const KNTime start = KNTime::fromSeconds(_slowMotionSlider->minValue());
    const KNTime end = KNTime::fromSeconds(_slowMotionSlider->maxValue());
    return start.isNumeric() && end.isNumeric() ? KNTimeRange::fromTimeToTime(start, end) : KNTimeRange::invalid();
}

bool TLPlayerControlsViewController::scrubberValueTransformerRequiresTransformation(TLScrubberValueTransformer&) {
    return slowMotionTimeRange().isValid();
}

// With no host, or no answer from it, the time passes through unchanged; the reverse conversion
// below does the same, so the two stay a pair.
double TLPlayerControlsViewController::transformedTimeInterval(TLScrubberValueTransformer&, double seconds) {
    const auto host = playerView();
    const auto time = host ? host->userInterfaceTimeForPlayerItemTime(KNTime::fromSeconds(seconds)) : std::nullopt;
    return time ? time->seconds() : seconds;
}

double TLPlayerControlsViewController::reverseTransformedTimeInterval(TLScrubberValueTransformer&, double seconds) {
    const auto host = playerView();
    const auto time = host ? host->playerItemTimeForUserInterfaceTime(KNTime::fromSeconds(seconds)) : std::nullopt;
    return time ? time->seconds() : seconds;
}

// During a drag the labels show what the times would be with the range under the pointer.
void TLPlayerControlsViewController::slowMotionSliderMouseDownEventTrackingBegan(TLSlowMotionSlider&) {
    // A binding left in place could overwrite the values that the drag writes into the labels.
    for (const auto& label : {_timeLabels.duration, _timeLabels.remaining, _timeLabels.elapsed})
        if (label)
            label->unbind(PNValueBinding);
}

void TLPlayerControlsViewController::slowMotionSliderTracksMouseDownEventWithCurrentValue(TLSlowMotionSlider&,
                                                                                          double value) {
    const auto host = playerView();
    if (!host)
        return;
    // The slider's value is a normalized time, so the host has to turn it into a time of the item
    // before the player can seek there.
    const KNTime normalizedTime = KNTime::fromSeconds(value);
    if (const auto time = host->playerItemTimeForNormalizedTime(normalizedTime); time && time->isNumeric())
        host->playerController()->seekToTime(time->seconds());

    const auto times = host->playerItemDurationForSlowMotionTimeRange(rangeOfSlowMotionSlider(), normalizedTime);
    // The elapsed label stands for all three here and when tracking ends: a set has them together
    // or not at all. With a duration of 12 s and a time of 5 s, the remaining label gets 7.
    if (times && _timeLabels.elapsed) {
        _timeLabels.elapsed->setDoubleValue(times->time.seconds());
        _timeLabels.remaining->setDoubleValue((times->duration - times->time).seconds());
        _timeLabels.duration->setDoubleValue(times->duration.seconds());
    }
}

void TLPlayerControlsViewController::slowMotionSliderMouseDownEventTrackingEnded(TLSlowMotionSlider&) {
    if (!_timeLabels.elapsed)
        return;
    // Bound again to the same key paths that drive the labels outside a drag, so later changes of
    // time reach them.
    _timeLabels.elapsed->bind(PNValueBinding, *this, "intervalTimeResolver.currentTimeWithinEndTimes");
    _timeLabels.remaining->bind(PNValueBinding, *this, "intervalTimeResolver.remainingTimeWithinEndTimes");
    _timeLabels.duration->bind(PNValueBinding, *this, "playerController.contentDurationWithinEndTimes");
}
