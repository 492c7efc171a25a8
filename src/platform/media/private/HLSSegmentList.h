#pragma once

#include "platform/media/private/ByteSource.h"
#include "platform/media/private/HLSPlaylist.h"

/// The segments of one HLS playlist on a steady timeline: when a live playlist slides, each segment keeps its time.
/// Results are FFmpeg's. After a successful `load` it is never empty.
class HLSSegmentList {
public:
    using Segment = HLSPlaylist::Segment;

    HLSSegmentList(PNURL url, Reach reach, Interrupter& interrupter)
        : _url(std::move(url)), _reach(reach), _interrupter(interrupter) {}

    int load();
    /// Takes a playlist that was just fetched from `location`.
    int adopt(HLSPlaylist playlist, const PNURL& location);
    bool isLoaded() const { return !_playlist.segments.empty(); }

    /// Fetches a live playlist again if that is due. A few failures in a row are forgiven.
    int refresh();
    double secondsUntilRefresh() const;
    /// Waits until the list reaches that segment. The end-of-file result means that it never will.
    int waitForSegment(std::int64_t sequenceNumber);

    /// The nearest segment that is in the list.
    const Segment& segmentWithNumber(std::int64_t sequenceNumber) const;
    const Segment& segmentAtTime(Microseconds time) const;

    Microseconds start() const { return _playlist.segments.front().start; }
    Microseconds end() const { return _playlist.segments.back().end(); }
    /// The latest time from which playing need not wait for a segment.
    Microseconds safeEnd() const;
    void moveBy(Microseconds distance);

    Microseconds targetDuration() const { return _playlist.targetDuration; }
    bool isEnded() const { return _playlist.isEnded; }
    bool isProtected() const { return _playlist.isProtected; }
    /// What the playlist may refer to.
    Reach reach() const { return _reach; }

private:
    PNURL _url;
    Reach _reach;
    Interrupter& _interrupter;
    HLSPlaylist _playlist;
    /// In real time, which is a server's whatever the clock of the run loop says.
    Microseconds _nextRefresh = 0;
    int _failureCount = 0;
};
