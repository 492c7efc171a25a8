/*
 * Keeps the position and bounds of the current item as value timings, which can be extrapolated
 * without a notification for each passing moment. startTiming installs the observers: timebase
 * notifications lead to updateTiming, changes of the seekable ranges or the live state lead to
 * updateMinMaxTiming, and the duration and end times are copied into _times. Bounds of recorded
 * content stand still, while liveTimings computes moving ones and keeps the old pair as long as it
 * still fits. The getters minTime and maxTime choose between end times, duration and live window.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "telbrin/playback/TLPlaybackTimes.h"
#include "telbrin/utilities/TLLogging.h"

namespace {
// A live window has to be wider than this many seconds to count as seekable.
constexpr double shortestSeekableLiveWindow = 30;
/// How far beyond one segment a live window may stray from its extrapolation before the views hear of it.
constexpr double liveWindowSlack = 3;

// Rejects NaN, infinity and everything up to and including 1, and so also the 0 that
// segmentDuration gives without an item.
bool isUsableSegmentDuration(double duration) {
    return std::isfinite(duration) && duration > 1;
}

// liveTimings relies on the NaN for an absent timing: it makes the comparison with the new window
// fail, which forces an update.
double currentValue(const std::optional<TLValueTiming>& timing) {
    return timing ? timing->currentValue() : PNNaN;
}

// The live window is taken from the first range alone. An empty list gives an invalid range, which
// has to be tested for before a window is built from it.
KNTimeRange firstRange(const std::vector<KNTimeRange>& ranges) {
    return ranges.empty() ? KNTimeRange::invalid() : ranges.front();
}
} // namespace

void TLPlayerController::declareTimingKeys(PNKeys<Self>& keys) {
    keys.add("timing", &Self::timing);
    keys.add("minTiming", &Self::minTiming);
    keys.add("maxTiming", &Self::maxTiming);
    keys.add("cachedContentDuration", &Self::cachedContentDuration);
    keys.add("forwardPlaybackEndTime", &Self::forwardPlaybackEndTime);
    keys.add("reversePlaybackEndTime", &Self::reversePlaybackEndTime);

    // Ordinary playback leaves timing as it is, so observers of currentTime hear of jumps and rate
    // changes but not of time passing.
    keys.add("currentTime", &Self::currentTime).dependsOn("timing");
    keys.add("minTime", &Self::minTime, &Self::setMinTime)
        .dependsOn("reversePlaybackEndTime", "hasSeekableLiveStreamingContent", "minTiming");
    keys.add("maxTime", &Self::maxTime, &Self::setMaxTime)
        .dependsOn("forwardPlaybackEndTime", "contentDuration", "hasSeekableLiveStreamingContent", "maxTiming");
    keys.add("contentDuration", &Self::contentDuration).dependsOn("cachedContentDuration");
    keys.add("contentDurationWithinEndTimes", &Self::contentDurationWithinEndTimes).dependsOn("minTime", "maxTime");
    keys.add("currentTimeWithinEndTimes", &Self::currentTimeWithinEndTimes).dependsOn("currentTime", "minTime");

    keys.add("seekableTimeRanges", &Self::seekableTimeRanges).dependsOn("player.currentItem.seekableTimeRanges");
    keys.add("loadedTimeRanges", &Self::loadedTimeRanges)
        .dependsOn("player.currentItem.loadedTimeRanges", "contentDuration");
    keys.add("hasLiveStreamingContent", &Self::hasLiveStreamingContent)
        .dependsOn("player.currentItem.duration", "player.currentItem.status");
    keys.add("hasSeekableLiveStreamingContent", &Self::hasSeekableLiveStreamingContent)
        .dependsOn("hasLiveStreamingContent", "minTiming", "maxTiming",
                   "player.currentItem.seekableTimeRangesLastModifiedTime");
    keys.add("segmentDuration", &Self::segmentDuration).dependsOn("player.currentItem.liveUpdateInterval");
}

void TLPlayerController::startTiming() {
    // Runs later on the main queue, when the item may have been replaced, so the sender is
    // compared with the timebase of the item that is current by then. Notifications from other
    // timebases are dropped here.
    const auto timebaseDidChange = ifAlive([this](const std::shared_ptr<PNObject>& timebase) {
        if (const auto item = currentItem(); item && item->timebase() == timebase)
            updateTiming();
    });
    for (const auto name : {kKNTimebaseNotification_EffectiveRateChanged, kKNTimebaseNotification_TimeJumped}) {
        _observations += PNNotificationCenter::defaultCenter().observe(
            name, nullptr, [timebaseDidChange](const PNNotification& notification) {
                PNQueue::main().async(std::bind_front(timebaseDidChange, notification.object));
            });
    }

    constexpr auto withValue = PNObserve::New | PNObserve::Initial;
    _observations += observe("player.currentItem.duration", withValue, [this](const PNChange& change) {
        // The guard lasts to the end of the block, so the duration is stored and the seek
        // conditions are updated before the change is complete.
        auto durationChange = changing("cachedContentDuration");
        _times.duration = change.newValue.as<KNTime>();
        TLAuditedLog("Duration changed: %f", contentDuration());
        updateSeekConditions();
    });
    // The old value is needed to tell whether the window slid. There is no initial call, because
    // the observer of hasLiveStreamingContent below reads the first window.
    _observations += observe("player.currentItem.seekableTimeRanges", PNObserve::New | PNObserve::Old,
                             [this](const PNChange& change) { seekableTimeRangesDidChange(change); });
    _observations += observe("player.currentItem.forwardPlaybackEndTime", withValue, [this](const PNChange& change) {
        assign("forwardPlaybackEndTime", _times.forwardEnd, change.newValue.as<KNTime>());
    });
    _observations += observe("player.currentItem.reversePlaybackEndTime", withValue, [this](const PNChange& change) {
        assign("reversePlaybackEndTime", _times.reverseEnd, change.newValue.as<KNTime>());
    });
    // Comes last because its initial call can reach minTime and maxTime, which read the duration
    // and end times cached by the observers above.
    _observations += observe("hasLiveStreamingContent", PNObserve::Initial, [this] { updateMinMaxTiming(); });
}

KNTime TLPlayerController::itemTime() const {
    return _player ? _player->currentTime() : KNTime::invalid();
}

// The transport code rewinds to this time when a forward play is asked for at the end of the last
// item.
KNTime TLPlayerController::playbackStart() const {
    return playbackMinTimeForPlayerItem(currentItem().get());
}

// Takes the duration from the cache that startTiming keeps filled, not from the item.
KNTime TLPlayerController::playbackEnd() const {
    return playbackMaxTimeForPlayerItemAndContentDuration(currentItem().get(), _times.duration);
}

// NaN stands for a time that is not numeric, such as the invalid one that itemTime gives without a
// player.
double TLPlayerController::currentTime() const {
    const KNTime time = itemTime();
    return time.isNumeric() ? time.seconds() : PNNaN;
}

// An end time set on the item wins over the live window. Without either, the content starts at 0.
double TLPlayerController::minTime() const {
    if (_times.reverseEnd.isNumeric())
        return _times.reverseEnd.seconds();
    return hasSeekableLiveStreamingContent() ? currentValue(_times.minTiming) : 0;
}

// The order matters: a forward end time trims the content, so it comes before the duration. A live
// stream has no numeric duration and gets as far as its window. NaN means that the end is not
// known, as while a live window is still too short.
double TLPlayerController::maxTime() const {
    if (_times.forwardEnd.isNumeric())
        return _times.forwardEnd.seconds();
    if (_times.duration.isNumeric())
        return contentDuration();
    return hasSeekableLiveStreamingContent() ? currentValue(_times.maxTiming) : PNNaN;
}

// Live streams are left alone. Nothing is stored here: the new time comes back through the
// observer of the item's reversePlaybackEndTime.
void TLPlayerController::setMinTime(double time) {
    if (!PNAssertMainThread())
        return;
    if (const auto item = currentItem(); item && !hasLiveStreamingContent())
        item->setReversePlaybackEndTime(KNTime::fromSeconds(time));
}

void TLPlayerController::setMaxTime(double time) {
    if (!PNAssertMainThread())
        return;
    // The duration itself, so that an end time which trims nothing equals it exactly.
    if (const auto item = currentItem(); item && !hasLiveStreamingContent())
        item->setForwardPlaybackEndTime(time == contentDuration() ? _times.duration : KNTime::fromSeconds(time));
}

std::vector<KNTimeRange> TLPlayerController::seekableTimeRanges() const {
    const auto item = currentItem();
    return item ? item->seekableTimeRanges() : std::vector<KNTimeRange>();
}

// The list is flat and holds a start and a length for each range, as fractions of the duration. Of
// 200 seconds, a range that starts at 20 and lasts 50 gives 0.1 and 0.25. A duration of 0 or NaN
// gives an empty list.
std::vector<double> TLPlayerController::loadedTimeRanges() const {
    std::vector<double> fractions;
    if (const auto item = currentItem(); item && contentDuration() > 0) {
        for (const KNTimeRange& range : item->loadedTimeRanges()) {
            fractions.push_back(range.start.seconds() / contentDuration());
            fractions.push_back(range.duration.seconds() / contentDuration());
        }
    }
    return fractions;
}

void TLPlayerController::updateTiming() {
    const auto item = currentItem();
    // The position is NaN without an item, and the rate tells a player with nothing to play, 0,
    // from no player at all, NaN.
    if (!item)
        return assign("timing", _times.timing, TLValueTiming(PNNaN, PNNaN, _player ? 0 : PNNaN));
    // An item's time is that of its timebase, so there is no lag between the two to make up for.
    const double rate = item->timebase()->effectiveRate();
    const double time = item->currentTime().seconds();
    // A moving time is anchored to now: 42 at a rate of 2 reads 48 three seconds later. A paused
    // one gets NaN as its time stamp, since its value belongs to no particular moment.
    assign("timing", _times.timing, TLValueTiming(time, rate == 0 ? PNNaN : TLValueTiming::currentTimeStamp(), rate));
}

// Live streams. The end of the window grows in real time. Its start stands while the stream may be an event that
// keeps everything, and moves too once it has been seen to.

bool TLPlayerController::hasLiveStreamingContent() const {
    const auto item = currentItem();
    // Until the item is ready, the lack of a numeric duration says nothing about its being live,
    // so the status is tested too.
    return item && item->status() == TLPlayerItemStatus::ReadyToPlay && !item->duration().isNumeric();
}

bool TLPlayerController::hasSeekableLiveStreamingContent() const {
    if (!hasLiveStreamingContent() || !_times.minTiming || !_times.maxTiming)
        return false;
    // Both bounds are extrapolated to the same moment. If the start stands at 0 and the end was at
    // 25 ten seconds ago, the window is 35 wide and passes.
    const double now = TLValueTiming::currentTimeStamp();
    const double window = _times.maxTiming->valueForTimeStamp(now) - _times.minTiming->valueForTimeStamp(now);
    // currentItem needs no test of its own here, because hasLiveStreamingContent has already
    // returned false if there is no item.
    return window > shortestSeekableLiveWindow && isUsableSegmentDuration(segmentDuration()) &&
           currentItem()->seekableTimeRangesLastModifiedTime() != 0;
}

double TLPlayerController::segmentDuration() const {
    const auto item = currentItem();
    return item ? item->liveUpdateInterval() : 0;
}

void TLPlayerController::seekableTimeRangesDidChange(const PNChange& change) {
    using Ranges = std::vector<KNTimeRange>;
    if (change.newValue.isNull() || !change.oldValue || change.oldValue->isNull())
        return;
    const KNTimeRange before = firstRange(change.oldValue->as<Ranges>());
    const KNTimeRange after = firstRange(change.newValue.as<Ranges>());
    TLAuditedLog("SeekableTimeRanges changed {%f, %f} -> {%f, %f}.", before.start.seconds(), before.end().seconds(),
                 after.start.seconds(), after.end().seconds());
    // A change in later ranges alone ends here as well.
    if (before == after)
        return;
    // From {0, 60} to {0, 66} the old start is still there, so the stream may yet be an event.
    // From {6, 66} on, 0 is gone and the window is known to slide. The flag has to be cleared
    // before updateMinMaxTiming, which picks the rate of the start by it.
    if (_times.isLiveEventPossible && before.isValid() && after.isValid() && !after.contains(before.start)) {
        _times.isLiveEventPossible = false;
        TLAuditedLog("liveStreamEventModePossible: %d", false);
    }
    updateMinMaxTiming();
}

void TLPlayerController::updateMinMaxTiming() {
    const KNTimeRange window = firstRange(seekableTimeRanges());
    // Without a live window both bounds get a rate of 0 and no time stamp. The new pair is
    // complete before the old one is overwritten, because liveTimings compares the two.
    const auto [min, max] = hasLiveStreamingContent() && window.isValid()
                                ? liveTimings(window)
                                : std::pair(TLValueTiming(minTime(), PNNaN, 0), TLValueTiming(maxTime(), PNNaN, 0));
    // Both are stored first, so that no observer sees half a window.
    auto maxChange = changing("maxTiming");
    // Locals are destroyed in reverse order, so the change of minTiming is completed first, with
    // both fields already set. This happens even if liveTimings has handed back the old pair.
    auto minChange = changing("minTiming");
    _times.minTiming = min;
    _times.maxTiming = max;
}

// Needs a current item and a valid window; updateMinMaxTiming checks both.
std::pair<TLValueTiming, TLValueTiming> TLPlayerController::liveTimings(const KNTimeRange& window) const {
    const double now = TLValueTiming::currentTimeStamp();
    // The reported window is already this old, and a live end has moved on since. An end of 100
    // that was reported 4 seconds ago is anchored at 104.
    const double age = now - currentItem()->seekableTimeRangesLastModifiedTime();
    TLAuditedLog("Modifying seekableTimeRange by: %f", age);
    // The start is anchored as reported, without the age, and moves only once the stream can no
    // longer be an event.
    const TLValueTiming min(window.start.seconds(), now, _times.isLiveEventPossible ? 0 : 1);
    const TLValueTiming max(window.end().seconds() + age, now, 1);

    // The old timings are read as extrapolated to the present, so the deltas measure how far the
    // prediction was off rather than how far the window has moved.
    const double oldMin = currentValue(_times.minTiming);
    const double oldMax = currentValue(_times.maxTiming);
    const double minDelta = std::abs(oldMin - min.anchorValue());
    const double maxDelta = std::abs(oldMax - max.anchorValue());
    const double segment = segmentDuration();
    // With segments of 6 seconds, a bound may be off by up to 9. A new end of 104 against a
    // predicted 107 is close enough, and the steady old timing stays. A NaN delta is not close.
    const auto isClose = [&](double delta) {
        return isUsableSegmentDuration(segment) && delta <= segment + liveWindowSlack;
    };
    // The order of the two tests matters. Without an old timing the delta is NaN, the first test
    // is true, and the empty optional is not dereferenced. The rate is compared because a start
    // that begins to slide needs a new timing even while it is still close.
    const bool minNeedsUpdate = !isClose(minDelta) || _times.minTiming->rate() != min.rate();
    const bool maxNeedsUpdate = !isClose(maxDelta) || _times.maxTiming->rate() != max.rate();
    // Both are kept or both are replaced, so the two bounds share one anchor time. Getting here
    // with neither in need of an update also proves that both old timings exist.
    if (!minNeedsUpdate && !maxNeedsUpdate)
        return {*_times.minTiming, *_times.maxTiming};

    const auto proem = TLProem::withoutAddress(this);
    TLAuditedLogProem(proem, "segmentDuration: %f", segment);
    TLAuditedLogProem(proem,
                      "minTimingNeedsUpdate: %d, new minTiming with minTime: %f, rate: %f, old minTime: %f, delta: %f",
                      minNeedsUpdate, min.anchorValue(), min.rate(), oldMin, minDelta);
    TLAuditedLogProem(proem, "maxTimingNeedsUpdate: %d, new maxTiming with maxTime: %f old maxTime: %f, delta: %f",
                      maxNeedsUpdate, max.anchorValue(), oldMax, maxDelta);
    return {min, max};
}
