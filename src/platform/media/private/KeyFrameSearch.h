#pragma once

#include "platform/media/private/Demuxer.h"

#include <deque>
#include <functional>

/// Containers seek roughly: into the middle of a group of pictures, or past the time asked for. This reads on from
/// where such a seek landed, finds the key frame, and holds the packets from there until they are read.
class KeyFrameSearch {
public:
    using Reader = std::function<Demuxer::Result(Packet&)>;

    /// The latest time at which the stream may begin for playing from `time`.
    static Microseconds latestStart(const StreamInfo& stream, Microseconds time);

    /// The time of the last key frame of `stream` that is not after `limit`, or else of the first one after it. With
    /// `takesFirst`, the first key frame is known to be the last such one. Nothing when reading ends without any.
    std::optional<Microseconds> find(const Reader& read, const StreamInfo& stream, Microseconds limit, bool takesFirst);

    /// Gives out the next packet that is held, if there is one.
    bool take(Packet& packet);
    void clear() { _packets.clear(); }

private:
    void dropPacketsBefore(const Packet& keyFrame);

    std::deque<Packet> _packets;
};
