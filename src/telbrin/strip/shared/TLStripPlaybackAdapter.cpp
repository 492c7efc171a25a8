/*
 * Answers for times, seeking and playback by forwarding to the host's object and by working out
 * the rest, largely from the content duration. declareKeys() says which derived keys follow which,
 * and relayKeys() ties further ones to the keys of the same name on the host's object, so that a
 * change there is announced here. Optional members are checked against the set that setHostModel()
 * stored, except for the two appearance calls, which ask the object itself each time.
 */
#include "telbrin/strip/shared/TLStripPlaybackAdapter.h"

#include "platform/runtime/PNNumbers.h"

namespace {

constexpr double skipInterval = 30;

// At a rate of 0 the value stays the same however much time goes by, as a fixed bound needs.
TLValueTiming standingAt(double time) {
    return {time, TLValueTiming::currentTimeStamp(), 0};
}

} // namespace

// A key with no dependency here either has a constant value or is tied to the host's object by
// relayKeys().
void TLStripPlaybackAdapter::declareKeys(PNKeys<Self>& keys) {
    keys.add("seeking", &Self::isSeeking);
    keys.add("seekToTime", &Self::seekToTime);
    keys.add("contentDuration", &Self::contentDuration);
    keys.add("minTime", &Self::minTime);
    keys.add("maxTime", &Self::maxTime).dependsOn("contentDuration");
    keys.add("contentDurationWithinEndTimes", &Self::contentDurationWithinEndTimes).dependsOn("minTime", "maxTime");
    keys.add("timing", &Self::timing);
    keys.add("minTiming", &Self::minTiming).dependsOn("minTime");
    keys.add("maxTiming", &Self::maxTiming).dependsOn("maxTime");
    keys.add("seekableTimeRanges", &Self::seekableTimeRanges);
    keys.add("completelySeekable", &Self::isCompletelySeekable).dependsOn("seekableTimeRanges");
    keys.add("hasSeekableLiveStreamingContent", &Self::hasSeekableLiveStreamingContent);
    keys.add("hasLiveStreamingContent", &Self::hasLiveStreamingContent).dependsOn("contentDuration");

    keys.add("playing", &Self::isPlaying, &Self::setPlaying);
    keys.add("canTogglePlayback", &Self::canTogglePlayback);
    keys.add("canScanForward", &Self::canScanForward);
    keys.add("canScanBackward", &Self::canScanBackward);
    keys.add("hasEnabledAudio", &Self::hasEnabledAudio);
    keys.add("hasEnabledVideo", &Self::hasEnabledVideo);

    keys.action("togglePlayback:", &Self::togglePlayback);
    keys.action("scanForward:", &Self::scanForward);
    keys.action("scanBackward:", &Self::scanBackward);
    keys.action("skipBackwardThirtySeconds:", &Self::skipBackwardThirtySeconds);
    keys.action("gotoEndOfSeekableRanges:", &Self::gotoEndOfSeekableRanges);
}

// Taking the keys through a function lets this one body serve the differently typed key sets of
// the subclasses.
void TLStripPlaybackAdapter::relayKeys(const std::function<PNKey&(std::string_view)>& key,
                                       const TLStripGeneration& generation,
                                       std::initializer_list<std::string_view> furtherKeys) {
    const auto relay = [&](std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names)
            key(name).dependsOnIfDeclared(std::string(generation.externalModelKey) + "." + std::string(name));
    };
    relay({"seeking", "seekToTime", "contentDuration", "timing", "seekableTimeRanges", "playing", "canTogglePlayback",
           "hasEnabledAudio", "hasEnabledVideo", generation.canBeginScrubbingKey});
    relay(furtherKeys);
    // These form a chain: new options of either kind change its "has options" key, and that
    // changes the key for both kinds together.
    for (const TLStripGeneration::OptionKeys& kind : {generation.audio, generation.legible}) {
        relay({kind.options, kind.currentOption});
        key(kind.hasOptions).dependsOn(kind.options);
        key(generation.hasMediaSelectionOptionsKey).dependsOn(kind.hasOptions);
    }
}

// Times

double TLStripPlaybackAdapter::maxTime() const {
    const double duration = contentDuration();
    // NaN carries over to contentDurationWithinEndTimes(), as NaN - 0 is NaN.
    return std::isfinite(duration) ? duration : PNNaN;
}

std::optional<TLValueTiming> TLStripPlaybackAdapter::minTiming() const {
    return standingAt(minTime());
}

std::optional<TLValueTiming> TLStripPlaybackAdapter::maxTiming() const {
    return standingAt(maxTime());
}

bool TLStripPlaybackAdapter::hasLiveStreamingContent() const {
    // An infinite duration means live; a NaN duration does not.
    return std::isinf(contentDuration());
}

// Seeking

void TLStripPlaybackAdapter::seekToTime(double time, double toleranceBefore, double toleranceAfter) {
    if (const auto host = hostModel<TLStripHostModel>())
        host->seekToTime(time, toleranceBefore, toleranceAfter);
}

double TLStripPlaybackAdapter::seekToTime() const {
    const auto host = hostModel<TLStripHostModel>();
    return host ? host->seekToTime() : 0;
}

std::vector<KNTimeRange> TLStripPlaybackAdapter::seekableTimeRanges() const {
    if (hostHas(Member::SeekableTimeRanges))
        return ask(&TLStripHostModel::seekableTimeRanges);
    return {{KNTime::zero(), KNTime::fromSeconds(contentDuration())}};
}

bool TLStripPlaybackAdapter::isCompletelySeekable() const {
    // With a duration of 60, a range from 0 to 60 or beyond covers the whole and gives true, while
    // one from 10 to 60 gives false. Two ranges give false even if they meet.
    const std::vector<KNTimeRange> ranges = seekableTimeRanges();
    if (ranges.size() != 1)
        return false;
    // Both lengths go through seconds, so that they are rounded alike.
    const KNTimeRange whole{KNTime::zero(), KNTime::fromSeconds(contentDuration())};
    const KNTimeRange seekable{ranges[0].start, KNTime::fromSeconds(ranges[0].duration.seconds())};
    // The validity check turns down a duration that makes no proper time range.
    return whole.isValid() && seekable.intersection(whole) == whole;
}

void TLStripPlaybackAdapter::skipBackwardThirtySeconds() {
    const auto now = timing();
    // From 75 the target is 45. From 20 it is -10, which no range starting at zero contains, so
    // nothing happens. A missing timing counts as 0.
    const double target = (now ? now->currentValue() : 0) - skipInterval;
    // Returns at the first range that holds the target, so overlapping ranges cause one seek only.
    // The zero tolerances ask for that exact time.
    for (const KNTimeRange& range : seekableTimeRanges())
        if (range.contains(KNTime::fromSeconds(target)))
            return seekToTime(target, 0, 0);
}

void TLStripPlaybackAdapter::gotoEndOfSeekableRanges() {
    // fmax() ignores a NaN operand, so the first end replaces this start value: ends of 40 and 90
    // give 90. Without ranges it stays NaN, and no seek is made.
    double end = PNNaN;
    for (const KNTimeRange& range : seekableTimeRanges())
        end = std::fmax(end, range.end().seconds());
    if (!std::isnan(end))
        seekToTime(end, 0, 0);
}

// Appearance

void TLStripPlaybackAdapter::controlsViewWillAppear() {
    tellIfAnswered(Member::ControlsViewWillAppear, &TLStripHostModel::controlsViewWillAppear);
}

void TLStripPlaybackAdapter::controlsViewDidDisappear() {
    tellIfAnswered(Member::ControlsViewDidDisappear, &TLStripHostModel::controlsViewDidDisappear);
}

void TLStripPlaybackAdapter::tellIfAnswered(Member member, void (TLStripHostModel::*method)()) {
    // The pointer taken here keeps the host alive during the call, and a host that has gone is not
    // called.
    if (const auto host = hostModel<TLStripHostModel>(); host && PNHasAny(host->optionalMembers(), member))
        ((*host).*method)();
}
