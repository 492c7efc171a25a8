/*
 * Fetches a playlist, and again while it is live, and shifts each new copy so that segments known
 * before keep their times. Readers call waitForSegment, which refreshes when due and sleeps in
 * between, and then look the segment up.
 */
#include "platform/media/private/HLSSegmentList.h"

#include <algorithm>

extern "C" {
#include <libavutil/time.h>
}

namespace {

constexpr int forgivenFailures = 5;
constexpr int safeDistanceInSegments = 3;

} // namespace

int HLSSegmentList::load() {
    ByteSource bytes;
    std::string text;
    int result = bytes.open(_url, _reach, _interrupter);
    if (result >= 0)
        result = bytes.readAll(text);
    return result < 0 ? result : adopt(HLSPlaylist::parse(text, bytes.location()), bytes.location());
}

int HLSSegmentList::adopt(HLSPlaylist playlist, const PNURL& location) {
    if (playlist.segments.empty())
        return AVERROR_INVALIDDATA;
    // From here on refreshes, and the segments and keys opened with this reach, are held to remote
    // places.
    if (!location.isFileURL())
        _reach = Reach::RemoteOnly;
    _nextRefresh = av_gettime_relative() + playlist.targetDuration / 2;

    Microseconds start = 0;
    if (isLoaded()) {
        const std::int64_t first = playlist.segments.front().sequenceNumber;
        // A cache on the way may hand out an older playlist.
        if (first < _playlist.segments.front().sequenceNumber)
            return 0;
        // If the old list ends with segment 12 at 18 s and the new one begins with 15, two are
        // missing; at 6 s each, it starts at 30 s. If it begins with 11, the count is negative and
        // the known start of 11 is used.
        const Segment& known = segmentWithNumber(first);
        const std::int64_t missedCount = std::min<std::int64_t>(first - known.sequenceNumber - 1, 1'000'000);
        start = missedCount < 0 ? known.start : known.end() + missedCount * playlist.targetDuration;
    }
    _playlist = std::move(playlist);
    moveBy(std::min(start, endOfTime));
    return 0;
}

int HLSSegmentList::refresh() {
    if (isEnded() || secondsUntilRefresh() > 0)
        return 0;
    const int result = load();
    if (_interrupter.isInterrupted())
        return AVERROR_EXIT;
    // Set here as well, because a failed load leaves the old time, and the next call would try
    // again at once.
    _nextRefresh = av_gettime_relative() + _playlist.targetDuration / 2;
    _failureCount = result < 0 ? _failureCount + 1 : 0;
    // Five failures in a row pass as success with the old list; the sixth is reported.
    return _failureCount > forgivenFailures ? result : 0;
}

double HLSSegmentList::secondsUntilRefresh() const {
    return std::max(0.0, static_cast<double>(_nextRefresh - av_gettime_relative()) / oneSecond);
}

int HLSSegmentList::waitForSegment(std::int64_t sequenceNumber) {
    while (true) {
        if (const int result = refresh(); result < 0)
            return result;
        if (sequenceNumber <= _playlist.segments.back().sequenceNumber)
            return 0;
        if (isEnded())
            return AVERROR_EOF;
        if (!_interrupter.sleep(secondsUntilRefresh()))
            return AVERROR_EXIT;
    }
}

const HLSSegmentList::Segment& HLSSegmentList::segmentWithNumber(std::int64_t sequenceNumber) const {
    // Counts on numbers that rise by one and on a list that is not empty. The reference lasts
    // until the next playlist is adopted.
    const auto& segments = _playlist.segments;
    return segments[std::clamp<std::int64_t>(sequenceNumber - segments[0].sequenceNumber, 0, std::ssize(segments) - 1)];
}

const HLSSegmentList::Segment& HLSSegmentList::segmentAtTime(Microseconds time) const {
    const auto later = std::ranges::upper_bound(_playlist.segments, time, {}, &Segment::start);
    return later == _playlist.segments.begin() ? *later : *(later - 1);
}

Microseconds HLSSegmentList::safeEnd() const {
    // A live list from 100 s to 130 s with a target of 6 s gives 112 s; a shorter one gives its
    // start at the earliest.
    return isEnded() ? end() : std::max(start(), end() - safeDistanceInSegments * _playlist.targetDuration);
}

void HLSSegmentList::moveBy(Microseconds distance) {
    for (Segment& segment : _playlist.segments)
        segment.start += distance;
}
