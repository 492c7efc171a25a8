#include "platform/media/playback/private/PacketBuffer.h"

#include <algorithm>

namespace {

/// How far apart a container may keep a picture and its sound.
constexpr Microseconds longestInterleaving = 4 * oneSecond;
/// A packet this far ahead of everything read so far carries a damaged time: containers keep their streams much
/// closer together than this, and a real jump in time would be a gap of silence and a still picture at best.
constexpr Microseconds strayDistance = 30 * oneSecond;
/// Bounds what is kept of a stream whose key frames are very far apart.
constexpr std::size_t mostBytesBehind = 32 << 20;

/// Counts the bookkeeping too, so that a stream of tiny packets is bounded as well.
std::size_t weight(const Packet& packet) {
    return static_cast<std::size_t>(packet.data->size) + 256;
}

bool hasTime(const Packet& packet) {
    return packet.time() != AV_NOPTS_VALUE;
}

} // namespace

void PacketBuffer::Lane::moveCursor(std::size_t index) {
    for (; cursor < index; ++cursor)
        unreadByteCount -= weight(packets[cursor]);
    while (cursor > index)
        unreadByteCount += weight(packets[--cursor]);
}

void PacketBuffer::Lane::removeFirst() {
    if (cursor == 0)
        moveCursor(1);
    byteCount -= weight(packets.front());
    packets.pop_front();
    --cursor;
}

PacketBuffer::PacketBuffer(Microseconds start, bool hasVideo, bool hasSound) : _start(start) {
    _video.isExpected = hasVideo;
    _sound.isExpected = hasSound;
}

void PacketBuffer::append(Packet packet) {
    if (packet.stream->type() == AVMEDIA_TYPE_SUBTITLE)
        return _subtitles.push_back(std::move(packet));
    // Its pictures or sound would be shown far from where they belong, and the media would seem to end there.
    if (isStray(packet))
        return;

    Lane& lane = packet.stream->type() == AVMEDIA_TYPE_VIDEO ? _video : _sound;
    if (hasTime(packet)) {
        lane.readUntil = std::max(lane.readUntil, packet.decodeTime() + packet.data->duration);
        const Microseconds end = std::min(packet.time() + packet.data->duration, packet.stream->validUntil);
        _end = std::max(_end.value_or(end), end);
    }
    lane.byteCount += weight(packet);
    lane.unreadByteCount += weight(packet);
    lane.packets.push_back(std::move(packet));
}

void PacketBuffer::discardBefore(Microseconds time) {
    _start = std::max(_start, time);
    while (!_sound.packets.empty() && _sound.packets.front().time() < time)
        _sound.removeFirst();

    for (auto count = std::min(keyFrameIndex(time).value_or(0), _video.cursor); count > 0; --count)
        _video.removeFirst();
    while (_video.byteCount - _video.unreadByteCount > mostBytesBehind) {
        _video.removeFirst();
        _hasLostKeyFrame = true;
    }
}

std::optional<Microseconds> PacketBuffer::cueVideo(Microseconds time) {
    if (_video.packets.empty())
        return std::nullopt;
    _video.moveCursor(keyFrameIndex(time).value_or(0));
    const Packet& packet = _video.packets[_video.cursor];
    return hasTime(packet) ? packet.time() : time;
}

void PacketBuffer::cueSound(Microseconds time) {
    const auto first = std::ranges::find_if(
        _sound.packets, [&](const Packet& packet) { return packet.time() + packet.data->duration > time; });
    _sound.moveCursor(static_cast<std::size_t>(first - _sound.packets.begin()));
}

std::optional<Packet> PacketBuffer::take(AVMediaType type) {
    if (type == AVMEDIA_TYPE_SUBTITLE) {
        if (_subtitles.empty())
            return std::nullopt;
        Packet packet = std::move(_subtitles.front());
        _subtitles.pop_front();
        return packet;
    }

    Lane& lane = type == AVMEDIA_TYPE_VIDEO ? _video : _sound;
    if (lane.cursor == lane.packets.size())
        return std::nullopt;
    const Packet& kept = lane.packets[lane.cursor];
    lane.moveCursor(lane.cursor + 1);
    Packet packet{makePacket(), kept.stream};
    av_packet_ref(packet.data.get(), kept.data.get());
    return packet;
}

std::deque<Packet> PacketBuffer::takenVideo(Microseconds time) const {
    std::deque<Packet> packets;
    for (auto index = keyFrameIndex(time).value_or(_video.cursor); index < _video.cursor; ++index) {
        const Packet& kept = _video.packets[index];
        packets.push_back({makePacket(), kept.stream});
        av_packet_ref(packets.back().data.get(), kept.data.get());
    }
    return packets;
}

Microseconds PacketBuffer::playableUntil() const {
    const auto [lagging, leading] = std::minmax(_video.readUntil, _sound.readUntil);
    return _video.isExpected && _sound.isExpected ? std::max(lagging, leading - longestInterleaving) : leading;
}

bool PacketBuffer::hasShortcutTo(Microseconds time) const {
    return keyFrameIndex(time).value_or(0) > _video.cursor;
}

std::optional<Microseconds> PacketBuffer::pictureTime(Microseconds time) const {
    std::optional<Microseconds> latest;
    for (const Packet& packet : _video.packets) {
        if (hasTime(packet) && packet.time() <= time + frameTimeSlack)
            latest = std::max(latest.value_or(packet.time()), packet.time());
    }
    return latest;
}

bool PacketBuffer::isStray(const Packet& packet) const {
    if (!hasTime(packet))
        return false;
    const Microseconds reached = std::max({_start, _video.readUntil, _sound.readUntil});
    return std::max(packet.time(), packet.decodeTime()) > reached + strayDistance;
}

std::optional<std::size_t> PacketBuffer::keyFrameIndex(Microseconds time) const {
    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < _video.packets.size(); ++index) {
        const Packet& packet = _video.packets[index];
        if (!packet.isKeyFrame() || !hasTime(packet))
            continue;
        // A clip of a composition starts with the key frame before its cut, which stands for no earlier time.
        if (std::max(packet.time(), packet.stream->validFrom) > time + frameTimeSlack)
            break;
        found = index;
    }
    return found;
}
