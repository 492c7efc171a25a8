/*
 * Reads packets until it is certain where a stream has to start, and queues them from there on.
 * Callers empty the queue with take before they read on.
 */
#include "platform/media/private/KeyFrameSearch.h"

namespace {

/// A sound decoder needs a few packets before what it gives is right.
constexpr Microseconds soundRunUp = oneSecond / 10;

} // namespace

Microseconds KeyFrameSearch::latestStart(const StreamInfo& stream, Microseconds time) {
    return stream.type() == AVMEDIA_TYPE_VIDEO ? time + frameTimeSlack : time - soundRunUp;
}

std::optional<Microseconds> KeyFrameSearch::find(const Reader& read, const StreamInfo& stream, Microseconds limit,
                                                 bool takesFirst) {
    clear();
    std::optional<Microseconds> found;
    for (Packet packet; read(packet) == Demuxer::Result::Packet;) {
        const bool isOfStream = packet.stream->index == stream.index;
        const bool isTimed = isOfStream && packet.time() != AV_NOPTS_VALUE;
        const bool canStart = packet.isKeyFrame() || stream.type() == AVMEDIA_TYPE_AUDIO;
        // With a limit of 5 s and key frames at 2, 4 and 6 s, 2 is taken first, then 4 replaces
        // it. If the first is already past the limit, it is taken all the same.
        if (isTimed && canStart && (!found || packet.time() <= limit)) {
            found = packet.time();
            dropPacketsBefore(packet);
        }
        if (isOfStream && !found)
            continue;
        // Decoding time decides, since a packet shown later may still be followed by a key frame
        // within the limit.
        const bool isDone = isTimed && (takesFirst || *found > limit || packet.decodeTime() > limit);
        _packets.push_back(std::move(packet));
        if (isDone)
            break;
    }
    return found;
}

void KeyFrameSearch::dropPacketsBefore(const Packet& keyFrame) {
    // Packets of other streams stay if they reach into the tenth of a second before the key frame.
    std::erase_if(_packets, [&](const Packet& packet) {
        if (packet.stream->index == keyFrame.stream->index || packet.time() == AV_NOPTS_VALUE)
            return true;
        return packet.time() + packet.data->duration < keyFrame.time() - soundRunUp;
    });
}

bool KeyFrameSearch::take(Packet& packet) {
    if (_packets.empty())
        return false;
    packet = std::move(_packets.front());
    _packets.pop_front();
    return true;
}
