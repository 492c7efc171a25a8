/*
 * Turns the value timings of a playback source into rounded, clamped times and keeps a timer going
 * while they move. A change of the source, its bounds, its timings, the interval or the resolution
 * leads to rearm, which samples at once and then derives the timer's period from the step and the
 * fastest rate. sample works out the time and its bounds, and publish stores and announces them.
 * In the other direction, the setters of current and target times end in setCurrentTime, which
 * asks the source to seek; the outcome comes back through a later sample.
 */
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"

#include "platform/runtime/PNNumbers.h"
#include "telbrin/playback/TLPlaybackTimes.h"
#include "telbrin/utilities/TLTimer.h"

namespace {
/// No screen shows more, so a finer step or a faster rate must not sample more often.
constexpr double shortestPeriod = 1.0 / 240;

/// A timing that is anchored in the future stands at its anchor until then.
double heldValue(const std::optional<TLValueTiming>& timing, double now) {
    if (!timing)
        return 0;
    // A comparison with NaN is false, so a timing whose time stamp is NaN, as TLPlayerController
    // gives a paused item, also stays at its anchor value.
    return now > timing->anchorTimeStamp() ? timing->valueForTimeStamp(now) : timing->anchorValue();
}

// fmax drops a NaN, so an unknown rate counts as standing still. Backward play counts by its
// magnitude: -2 gives 2.
double speed(const std::optional<TLValueTiming>& timing) {
    return timing ? std::fmax(std::abs(timing->rate()), 0) : 0;
}
} // namespace

void TLPlayerControllerTimeResolver::declareKeys(PNKeys<Self>& keys) {
    keys.add("playerController", &Self::playerController, &Self::setPlayerController).exposedAsBinding();
    keys.add("interval", &Self::interval, &Self::setInterval).exposedAsBinding();
    keys.add("resolution", &Self::resolution, &Self::setResolution).exposedAsBinding();
    keys.add("currentTime", &Self::currentTime, &Self::setCurrentTime).exposedAsBinding();
    keys.add("minTime", &Self::minTime, &Self::setMinTime);
    keys.add("maxTime", &Self::maxTime, &Self::setMaxTime);

    keys.add("targetTime", &Self::targetTime, &Self::setTargetTime)
        .dependsOn("currentTime", "playerController.seeking", "playerController.seekToTime");
    // The keys "within end times" are measured against the source's own bounds, not the sampled
    // minTime and maxTime, so they depend on the source's keys.
    keys.add("targetTimeWithinEndTimes", &Self::targetTimeWithinEndTimes, &Self::setTargetTimeWithinEndTimes)
        .dependsOn("targetTime", "playerController.minTime");
    keys.add("remainingTargetTimeWithinEndTimes", &Self::remainingTargetTimeWithinEndTimes)
        .dependsOn("playerController.maxTime", "targetTime");
    keys.add("currentTimeWithinEndTimes", &Self::currentTimeWithinEndTimes, &Self::setCurrentTimeWithinEndTimes)
        .dependsOn("currentTime", "playerController.minTime")
        .exposedAsBinding();
    keys.add("remainingTime", &Self::remainingTime).dependsOn("playerController.contentDuration", "currentTime");
    keys.add("remainingTimeWithinEndTimes", &Self::remainingTimeWithinEndTimes)
        .dependsOn("playerController.maxTime", "currentTime");
    keys.add("seekableTimeRangeDuration", &Self::seekableTimeRangeDuration);
    keys.add("thirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges",
             &Self::isThirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges)
        .dependsOn("currentTime", "playerController.seekableTimeRanges");
    keys.add("currentTimeAtEndOfSeekableTimeRanges", &Self::isCurrentTimeAtEndOfSeekableTimeRanges)
        .dependsOn("currentTime", "playerController.seekableTimeRanges");
}

void TLPlayerControllerTimeResolver::didConstruct() {
    Base::didConstruct();
    // A replaced source is covered too: these key paths start at playerController, and
    // setPlayerController itself does no more than assign that key.
    for (const char* keyPath : {"playerController.minTime", "playerController.minTiming", "playerController.maxTime",
                                "playerController.maxTiming", "playerController.timing"})
        _observations += observe(keyPath, [this] { rearm(); });
}

void TLPlayerControllerTimeResolver::encodeWithCoder(PNCoder& coder) {
    // Without a source the cast gives null as well, and nothing is written under this key.
    if (dynamic_cast<PNCoding*>(_source.get()))
        coder.encodeObject("TLPlayerController", std::dynamic_pointer_cast<PNObject>(_source));
    coder.encode("TLInterval", _interval);
    coder.encode("TLResolution", _resolution);
}

void TLPlayerControllerTimeResolver::decodeWithCoder(PNCoder& coder) {
    _interval = coder.decode("TLInterval", _interval);
    _resolution = coder.decode("TLResolution", _resolution);
    // Comes last, because a new source sets off rearm, which needs the decoded interval and
    // resolution.
    setPlayerController(coder.decodeObject<TLTimeControlling>("TLPlayerController"));
}

void TLPlayerControllerTimeResolver::setPlayerController(std::shared_ptr<TLTimeControlling> source) {
    assign("playerController", _source, std::move(source));
}

void TLPlayerControllerTimeResolver::setInterval(double interval) {
    if (assignIfChanged("interval", _interval, interval))
        rearm();
}

void TLPlayerControllerTimeResolver::setResolution(double resolution) {
    if (assignIfChanged("resolution", _resolution, resolution))
        rearm();
}

void TLPlayerControllerTimeResolver::setCurrentTime(double time) {
    if (PNIsSameNumber(time, _currentTime))
        return;
    _currentTime = time;
    // NaN is kept as the current time but does not reach the source.
    if (!_source || std::isnan(time))
        return;
    // The tolerances reach to the neighbouring step boundaries. With a step of 1, a seek to 12.3
    // may land 0.3 earlier or 0.7 later, so between 12 and 13. A time of exactly 12 gets zero on
    // both sides.
    const double step = this->step();
    // fmax turns what is not a number into zero.
    const double before = std::fmax(time - std::floor(time / step) * step, 0);
    const double after = std::fmax(std::ceil(time / step) * step - time, 0);
    _source->seekToTime(time, before, after);
}

double TLPlayerControllerTimeResolver::targetTime() const {
    const bool hasTarget = _source && _source->isSeeking() && !std::isnan(_source->seekToTime());
    return hasTarget ? _source->seekToTime() : _currentTime;
}

// setCurrentTime announces nothing itself, so the change of this key is announced around the call.
void TLPlayerControllerTimeResolver::setTargetTime(double time) {
    auto change = changing("targetTime");
    setCurrentTime(time);
}

// With a source whose minimum is 10, a time of 5 means 15.
void TLPlayerControllerTimeResolver::setTargetTimeWithinEndTimes(double time) {
    setTargetTime(sourceMinTime() + time);
}

void TLPlayerControllerTimeResolver::setCurrentTimeWithinEndTimes(double time) {
    auto change = changing("currentTimeWithinEndTimes");
    setCurrentTime(sourceMinTime() + time);
}

// Counts to the end of the content, whereas remainingTimeWithinEndTimes stops at the source's
// maxTime.
double TLPlayerControllerTimeResolver::remainingTime() const {
    return (_source ? _source->contentDuration() : 0) - _currentTime;
}

bool TLPlayerControllerTimeResolver::isThirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges() const {
    return _source && TLTimeRangesContainTime(_source->seekableTimeRanges(), KNTime::fromSeconds(_currentTime - 30));
}

// With ranges that end at 100, a time of 98.5 counts as the end and 98 does not.
bool TLPlayerControllerTimeResolver::isCurrentTimeAtEndOfSeekableTimeRanges() const {
    return _source && _currentTime > TLTimeRangesEnd(_source->seekableTimeRanges()).seconds() - 2;
}

double TLPlayerControllerTimeResolver::fastestRate() const {
    if (!_source)
        return 0;
    // The window of a paused live stream still moves, so its bounds have to keep the timer going
    // even when the rate of the time itself is 0.
    const double windowSpeed = isSourceLive() ? std::fmax(speed(_source->minTiming()), speed(_source->maxTiming())) : 0;
    return std::fmax(speed(_source->timing()), windowSpeed);
}

double TLPlayerControllerTimeResolver::step() const {
    if (!_source)
        return _interval;
    // A live window is measured by the bounds published last, so its width is 0 before the first
    // sample.
    const double duration = isSourceLive() ? seekableTimeRangeDuration() : _source->contentDuration();
    // fmin passes over a NaN, so an unknown duration leaves the interval. 60 seconds at a
    // resolution of 300 give 0.2, which beats an interval of 1; 600 seconds give 2, and the
    // interval wins. The default resolution of 0 makes the quotient infinite or NaN, so the
    // interval holds then too.
    return std::fmin(duration / _resolution, _interval);
}

void TLPlayerControllerTimeResolver::rearm() {
    // Written as a negation so that a NaN step counts as empty too.
    const bool wasEmpty = !(step() > 0);
    sample();
    if (wasEmpty && step() > 0)
        sample(); // the step of a live source comes from the window, which only that sample has brought in

    // A step of 0.2 at double speed lasts 0.1 seconds, which makes the period 0.05. When nothing
    // moves, the division by 0 gives infinity, or NaN if the step is 0 as well, and the timer is
    // dropped.
    const double halfStep = step() / fastestRate() / 2;
    if (!std::isfinite(halfStep) || halfStep <= 0)
        return _timer.reset();
    const double period = std::fmax(halfStep, shortestPeriod);
    // A timer of the same period is kept, so that frequent reports from the source do not keep
    // restarting it.
    if (!_timer || _timer->interval() != period)
        _timer = PNMake<TLTimer>(period, PNQueue::main(), ifAlive([this] { sample(); }), true);
}

void TLPlayerControllerTimeResolver::sample() {
    // One time stamp serves the time and both bounds, so that they describe the same moment.
    const double now = TLValueTiming::currentTimeStamp();
    const double value = _source ? heldValue(_source->timing(), now) : 0;
    const double step = this->step();
    double current = std::round(value / step) * step;

    double min = sourceMinTime();
    double max = sourceMaxTime();
    // With a step of 1, a value of 130.4 becomes 130 and the offset is 0.4, so a window from 100
    // to 160 is published as 99.6 to 159.6.
    if (isSourceLive()) {
        // The window moves by as much as the time was snapped, so that the time keeps its place in it.
        const double offset = std::isnan(current) ? 0 : value - current;
        if (const auto timing = _source->minTiming())
            min = timing->valueForTimeStamp(now) - offset;
        if (const auto timing = _source->maxTiming())
            max = timing->valueForTimeStamp(now) - offset;
    }
    // Rounding can overshoot an end: with a step of 1 and a maximum of 12.5, the value 12.5
    // becomes 13 and is brought back here. If either bound is NaN, neither is applied.
    if (!std::isnan(min) && !std::isnan(max))
        current = std::fmax(min, std::fmin(current, max));
    publish(min, max, current);
}

// All three are stored before any observer hears of one.
void TLPlayerControllerTimeResolver::publish(double minTime, double maxTime, double currentTime) {
    // exchange stores the new bound and hands back the old one to compare; the answer is held
    // until the current time is stored too.
    const bool isSameMin = PNIsSameNumber(std::exchange(_minTime, minTime), minTime);
    const bool isSameMax = PNIsSameNumber(std::exchange(_maxTime, maxTime), maxTime);
    assignIfChanged("currentTime", _currentTime, currentTime);
    if (!isSameMax)
        didChange("maxTime");
    if (!isSameMin)
        didChange("minTime");
}
