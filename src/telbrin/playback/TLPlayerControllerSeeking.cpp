/*
 * Moves the playback time by seeks, scrubs, emulated fast rates and frame steps. A request passes
 * from seekToTime() through seekToKNTime(), which may wrap it in an automatic scrub, to
 * throttledSeekToTime(), which keeps it within bounds and hands it to the pipeline. The pipeline
 * reports back through the handlers set in makeSeekPipeline(), and these update the observed keys,
 * stop at an end or advance the emulation. A scrub holds the rate at 0 and restores the former
 * one. The state is shared through _seeking, and the requests belong on the main thread.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/assets/TLAssetTrack.h"
#include "platform/media/playback/TLPlayerItem.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/PNApplication.h"
#include "telbrin/playback/TLPlaybackTimes.h"
#include "telbrin/playback/TLSeekPipeline.h"
#include "telbrin/utilities/TLLogging.h"

namespace {
constexpr double liveSkipInterval = 30;
/// The length of a step where the frame rate is not known.
constexpr double fallbackFrameDuration = 0.25;

/// Whether the event is over once it has been handled, unlike a drag or a key that is held.
bool isDiscrete(const PNEvent* event) {
    using enum PNEventType;
    // Having no event counts as not discrete, so a seek made then begins an automatic scrub.
    return event && (event->type == LeftMouseUp || event->type == RightMouseUp || event->type == OtherMouseUp ||
                     event->type == EndGesture || event->type == ScrollWheel);
}

/// A bound that is a media time stays one: rounded, it could fall a tick short of the end.
KNTime bound(const KNTime& exact, double seconds) {
    return exact.isNumeric() ? exact : KNTime::fromSeconds(seconds, 60000);
}
} // namespace

void TLPlayerController::declareSeekingKeys(PNKeys<Self>& keys) {
    keys.add("seeking", &Self::isSeeking);
    keys.add("seekToTime", &Self::seekToTime);
    keys.add("scrubbing", &Self::isScrubbing);
    keys.add("rateBeforeScrubBegan", &Self::rateBeforeScrubBegan);
    keys.add("canSeek", &Self::canSeek).dependsOn("seekableTimeRanges");
    keys.add("canSeekToBeginning", &Self::canSeekToBeginning).dependsOn("seekableTimeRanges");
    keys.add("canSeekToEnd", &Self::canSeekToEnd).dependsOn("seekableTimeRanges");
    keys.add("canSeekFrameForward", &Self::canSeekFrameForward).dependsOn("atMaxTime");
    keys.add("canSeekFrameBackward", &Self::canSeekFrameBackward).dependsOn("atMinTime");

    keys.action("seekToBeginning:", &Self::seekToBeginning);
    keys.action("seekToEnd:", &Self::seekToEnd);
    keys.action("seekFrameForward:", &Self::seekFrameForward);
    keys.action("seekFrameBackward:", &Self::seekFrameBackward);
    keys.action("skipBackwardThirtySeconds:", &Self::skipBackwardThirtySeconds);
    keys.action("gotoEndOfSeekableRanges:", &Self::gotoEndOfSeekableRanges);
    keys.action("beginScrubbing:", &Self::beginScrubbing);
    keys.action("endScrubbing:", &Self::endScrubbing);
}

// Has to run before the first seek or scrub, as these use the pipeline without checking for it.
void TLPlayerController::makeSeekPipeline() {
    _seeking.pipeline = PNMake<TLSeekPipeline>(TLSeekPipeline::Handlers{
        .didChangeTarget =
            ifAlive([this](const KNTime& target) { assignIfChanged("seekToTime", _seeking.target, target.seconds()); }),
        .didBecomeIdle = ifAlive([this] {
            _seeking.requestedTime.reset();
            assignIfChanged("seeking", _seeking.isSeeking, false);
        }),
        // These were reckoned on the queue at the rate it knew then, so they must not overrule a rate asked for since:
        // one that has turned away from the end reached, or that an emulation tick did not move by.
        .didReachEnd = ifAlive([this](float rate) {
            // If the end was reached at rate 2 and -1 has been asked for since, the product is -2
            // and playback goes on. With 4 asked for since it is 8, and playback stops.
            if (rate * _transport.rate > 0)
                changeRate(0);
        }),
        .didTick = ifAlive([this](const KNTime& time, const KNTime& target, float rate) {
            if (rate == _transport.rate)
                advanceEmulation(time, target);
        }),
    });
    updateSeekConditions();
}

void TLPlayerController::updateSeekConditions() {
    _seeking.pipeline->setConditions({_player, _transport.rate, _transport.isLooping, _times.duration});
}

// Requests

void TLPlayerController::seekToTime(double time, double toleranceBefore, double toleranceAfter) {
    if (!PNAssertMainThread())
        return;
    // NaN is refused here, while a time beyond the bounds is let through and moved to a bound by
    // throttledSeekToTime().
    if (!PNAssert(!std::isnan(time), "time must be a number!") ||
        !PNAssert(!std::isnan(toleranceBefore), "toleranceBefore must be a number!") ||
        !PNAssert(!std::isnan(toleranceAfter), "toleranceAfter must be a number!"))
        return;
    seekToKNTime(TLTimeIntervalToKNTime(time), TLTimeIntervalToKNTime(toleranceBefore),
                 TLTimeIntervalToKNTime(toleranceAfter));
}

void TLPlayerController::seekToKNTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter) {
    if (!PNAssertMainThread())
        return;
    // The scrub has to begin before the seek is handed over, because beginScrubbing() cancels the
    // pipeline and would take this seek with it.
    if (!isScrubbing() && !isDiscrete(PNApplication::shared().currentEvent()))
        beginAutomaticScrub();
    throttledSeekToTime(time, toleranceBefore, toleranceAfter);
}

void TLPlayerController::throttledSeekToTime(const KNTime& time, const KNTime& toleranceBefore,
                                             const KNTime& toleranceAfter) {
    if (!PNAssertMainThread())
        return;
    const KNTime start = bound(_times.reverseEnd, minTime());
    const KNTime end = bound(_times.forwardEnd.isNumeric() ? _times.forwardEnd : _times.duration, maxTime());
    // A time out of bounds moves to the bound, and the tolerance on the outer side becomes zero so
    // that it allows no landing beyond. With a start of 10, a seek to 4 becomes a seek to 10 with
    // no tolerance before it.
    TLSeekPipeline::Seek seek{time, toleranceBefore, toleranceAfter};
    if (time < start)
        seek = {start, KNTime::zero(), toleranceAfter};
    else if (time > end || time.isPositiveInfinity())
        seek = {end, toleranceBefore, KNTime::zero()};

    // A new seek overrules a sample search that is still running. When that search arrives it
    // finds its step gone and does nothing.
    _seeking.sampleStep.reset();
    _seeking.requestedTime = seek.time;
    ++_seeking.seeksAskedFor;
    // The observed keys change in a later turn of the main queue, so their observers do not run in
    // the middle of the request.
    PNQueue::main().async(ifAlive([this, target = seek.time.seconds()] {
        assignIfChanged("seeking", _seeking.isSeeking, true);
        assignIfChanged("seekToTime", _seeking.target, target);
    }));
    _seeking.pipeline->seek(seek);
}

void TLPlayerController::seekByTimeInterval(double interval, double toleranceBefore, double toleranceAfter) {
    if (!PNAssertMainThread())
        return;
    // Intervals add to the target of a seek under way. With the player at 10 and a target of 10.5,
    // a further 0.5 leads to 11.
    const double base = isSeeking() && !std::isnan(seekToTime()) ? seekToTime() : _times.timing->currentValue();
    if (!std::isnan(base + interval))
        seekToTime(base + interval, toleranceBefore, toleranceAfter);
}

bool TLPlayerController::canSeekToBeginning() const {
    return TLTimeRangesStart(seekableTimeRanges()).isNumeric();
}

bool TLPlayerController::canSeekToEnd() const {
    return TLTimeRangesEnd(seekableTimeRanges()).isNumeric();
}

void TLPlayerController::skipBackwardThirtySeconds() {
    if (!PNAssertMainThread())
        return;
    const double target = (isSeeking() ? seekToTime() : currentTime()) - liveSkipInterval;
    const double earliest = _times.minTiming->currentValue();
    // The check on the target matters, because fmax() passes over a NaN and would seek to the
    // earliest time. From 12, with an earliest time of 0, the target of -18 becomes 0.
    if (hasContent() && !std::isnan(target) && !std::isnan(earliest))
        seekToTime(std::fmax(target, earliest));
}

void TLPlayerController::gotoEndOfSeekableRanges() {
    if (!PNAssertMainThread())
        return;
    if (const double end = _times.maxTiming->currentValue(); hasContent() && !std::isnan(end))
        seekToTime(end);
}

// Scrubbing

void TLPlayerController::beginScrubbing() {
    if (!PNAssertMainThread())
        return;
    // A second begin would save the scrub's own rate of 0 as the one to restore.
    if (isScrubbing())
        return;
    const TLLogActivity activity("ScrubbingStarted");
    assign("scrubbing", _seeking.isScrubbing, true);
    _seeking.pipeline->cancel();
    _seeking.requestedTime.reset();
    // Read before changeRate(0), since endScrubbing() goes back to this value.
    assign("rateBeforeScrubBegan", _seeking.rateBeforeScrub, rate());
    changeRate(0);
}

void TLPlayerController::endScrubbing() {
    if (!PNAssertMainThread())
        return;
    if (!isScrubbing())
        return;
    const TLLogActivity activity("ScrubbingEnded");
    _seeking.automaticScrubEnd.cancel();
    // Uses the saved rate before the next line clears it to NaN.
    changeRate(_seeking.rateBeforeScrub);
    assign("rateBeforeScrubBegan", _seeking.rateBeforeScrub, PNNaN);
    assign("scrubbing", _seeking.isScrubbing, false);
}

// Outside a drag the scrub ends before the player hears of its rate 0, and before a window draws. So a seek by key
// neither stops the sound nor makes the play button blink.
void TLPlayerController::beginAutomaticScrub() {
    // Leaves the scrub alone while the run loop tracks events, as it does in a drag, and does
    // nothing if no automatic scrub is on.
    const auto end = ifAlive([this] {
        if (_seeking.automaticScrubEnd && PNRunLoop::main().currentMode() != PNRunLoopMode::EventTracking)
            endScrubbing();
    });
    // Queued ahead of beginScrubbing(), so it runs before whatever that call puts on the main
    // queue.
    PNQueue::main().async(end);
    beginScrubbing();
    // A second chance for a scrub that outlasts the queued call because of a drag. endScrubbing()
    // cancels the observer.
    _seeking.automaticScrubEnd = PNRunLoop::main().observeBeforeWaiting(std::numeric_limits<int>::min(), end);
}

// Fast rates

void TLPlayerController::advanceEmulation(const KNTime& time, const KNTime& target) {
    if (!_transport.isEmulating || _scroll.suspendsPlayback)
        return;
    const KNTime start = playbackStart();
    const KNTime end = playbackEnd();
    if (start <= target && target < end) {
        // The player may stop up to half of the step short, which often spares it the frames after a key frame.
        const KNTime half = (time - target) * 0.5;
        // Forward from 10 to 12, half is -1, and the player may stop anywhere from 11 to 12.
        // Backward the leeway lies after the target instead. The call skips seekToKNTime(), which
        // could begin a scrub and so set the rate to 0.
        if (half < KNTime::zero())
            throttledSeekToTime(target, -half, KNTime::zero());
        else
            throttledSeekToTime(target, KNTime::zero(), half);
        return;
    }

    // A target before the start, or at or past the end, finishes the emulation and goes to that
    // bound. One that is not numeric just stops playback.
    _seeking.pipeline->cancel();
    _seeking.requestedTime.reset();
    changeRate(0);
    if (target.isNumeric())
        target < start ? seekToBeginning() : seekToEnd();
}

// Frames

void TLPlayerController::seekFrameForward() {
    if (!PNAssertMainThread())
        return;
    if (canSeekFrameForward())
        seekOrStepByFrameCount(1);
}

void TLPlayerController::seekFrameBackward() {
    if (!PNAssertMainThread())
        return;
    if (canSeekFrameBackward())
        seekOrStepByFrameCount(-1);
}

// An item steps past its end times, so it is left to itself only where none lies in the way.
bool TLPlayerController::canItemStep(std::int64_t count) const {
    const auto item = currentItem();
    if (item && count > 0)
        return item->canStepForward() && playbackEnd() == _times.duration;
    if (item && count < 0)
        return item->canStepBackward() && playbackStart() == KNTime::zero();
    return false;
}

void TLPlayerController::seekOrStepByFrameCount(std::int64_t count) {
    if (!PNAssertMainThread())
        return;
    setPlaying(false);
    // While a sample search is pending the item has not moved yet, so a further step goes past it
    // and joins the count in stepBySamples().
    if (!_seeking.sampleStep && canItemStep(count)) {
        currentItem()->stepByCount(count);
        TLAuditedLogProem(this, "stepByCount: %ld", count);
    } else if (const auto track = enabledVideoTrack(); track && track->canProvideSampleCursors()) {
        stepBySamples(track, count);
    } else {
        stepByFrameDuration(count);
    }
}

// A cursor reads the file, so it is used in the background.
void TLPlayerController::stepBySamples(const std::shared_ptr<TLAssetTrack>& track, std::int64_t count) {
    const KNTime seekTarget = _seeking.pipeline->target();
    // Steps taken during a search keep its starting point and add up. Three quick steps forward
    // look for samples 1, 2 and 3 from the same time, and the first two no longer match
    // _seeking.sampleStep when they arrive.
    SampleStep step = _seeking.sampleStep.value_or(SampleStep{seekTarget.isNumeric() ? seekTarget : itemTime()});
    step.count += count;
    _seeking.sampleStep = step;

    const auto arrive = ifAlive([this, step](const KNTime& target) {
        if (_seeking.sampleStep != step)
            return;
        _seeking.sampleStep.reset();
        // Without a cursor there is no time to seek to, so the whole count gathered so far is
        // stepped by frame length.
        if (!target.isNumeric())
            return stepByFrameDuration(step.count);
        TLAuditedLogProem(this, "sampleBasedSeekTarget: %f", target.seconds());
        seekToKNTime(target, KNTime::zero(), KNTime::zero());
    });
    PNQueue::global().async([track, step, arrive] {
        auto cursor = track->makeSampleCursorWithPresentationTimeStamp(step.from);
        if (cursor)
            cursor->stepInPresentationOrderByCount(step.count);
        // The result returns to the main queue, where _seeking is used and seekToKNTime() has to
        // run.
        PNQueue::main().async(std::bind_front(arrive, cursor ? cursor->presentationTimeStamp() : KNTime::invalid()));
    });
}

void TLPlayerController::stepByFrameDuration(std::int64_t count) {
    const auto track = enabledVideoTrack();
    const bool hasFrameRate = track && track->nominalFrameRate() > 0;
    // Two steps back at 25 frames per second give -0.08 seconds, or -0.5 where the rate is not
    // known. The check on the rate also prevents a division by zero.
    const double interval =
        static_cast<double>(count) * (hasFrameRate ? 1 / track->nominalFrameRate() : fallbackFrameDuration);
    TLAuditedLogProem(this, "skipInterval: %f", interval);
    seekByTimeInterval(interval);
}
