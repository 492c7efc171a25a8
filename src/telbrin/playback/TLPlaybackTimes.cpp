#include "telbrin/playback/TLPlaybackTimes.h"

#include "platform/media/playback/TLPlayerItem.h"

#include <algorithm>

KNTime TLTimeIntervalToKNTime(double seconds) {
    if (std::isnan(seconds))
        return KNTime::indefinite();
    return seconds == 0 ? KNTime::zero() : KNTime::fromSeconds(seconds, 90000);
}

KNTime playbackMinTimeForPlayerItem(const TLPlayerItem* item) {
    const KNTime endTime = item ? item->reversePlaybackEndTime() : KNTime::invalid();
    return endTime.isValid() ? endTime : KNTime::zero();
}

KNTime playbackMaxTimeForPlayerItemAndContentDuration(const TLPlayerItem* item, const KNTime& duration) {
    const KNTime endTime = item ? item->forwardPlaybackEndTime() : KNTime::invalid();
    return endTime.isValid() ? endTime : duration;
}

bool TLTimeRangesContainTime(std::span<const KNTimeRange> ranges, const KNTime& time) {
    return std::ranges::any_of(ranges, [&](const KNTimeRange& range) { return range.contains(time); });
}

KNTime TLTimeRangesStart(std::span<const KNTimeRange> ranges) {
    KNTime start;
    for (const KNTimeRange& range : ranges)
        start = std::min(start, range.start); // the invalid time is later than any other
    return start;
}

KNTime TLTimeRangesEnd(std::span<const KNTimeRange> ranges) {
    KNTime end;
    for (const KNTimeRange& range : ranges) {
        if (range.isValid() && (!end.isValid() || range.end() > end))
            end = range.end();
    }
    return end;
}
