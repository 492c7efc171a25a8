#include "platform/media/playback/private/PacketBuffer.h"

#include <algorithm>

namespace {

/// How far apart a container may keep a picture and its sound.
constexpr Microseconds longestInterleaving = 4 * oneSecond;
/// A stretch this long without pictures or sound is no part of the media: either the packet after it carries a
/// damaged time, or the times break there, as at a splice. Containers keep their streams much closer than this.
constexpr Microseconds longestGap = 3 * oneSecond;
/// After a jump, the media must go on at the new times for this long in every stream that was going, and in every
/// one that jumped, for the jump to be a break.
constexpr Microseconds shortestSplice = oneSecond;
/// Streams may still bring this much of the old times after another has jumped. More shows that the media went on
/// there, and the jump was damage.
constexpr Microseconds longestStraggling = oneSecond;
/// What a jump holds before it is confirmed, beyond which it is taken for damage.
constexpr std::size_t mostBytesInJump = 16 << 20;
/// How many pictures a decoder may hold back before it shows one: more than any coding allows.
constexpr int mostReorderedPictures = 16;
/// Bounds what is kept of a stream whose key frames are very far apart.
constexpr std::size_t mostBytesBehind = 32 << 20;

/// Counts the bookkeeping too, so that a stream of tiny packets is bounded as well.
std::size_t weight(const Packet& packet) {
    return static_cast<std::size_t>(packet.data->size) + 256;
}

bool hasTime(const Packet& packet) {
    return packet.time() != AV_NOPTS_VALUE;
}

/// How long its picture or sound lasts, taking a picture of unknown length for one frame.
Microseconds lengthOf(const Packet& packet) {
    if (packet.data->duration > 0 || packet.stream->type() != AVMEDIA_TYPE_VIDEO)
        return std::max<Microseconds>(packet.data->duration, 0);
    return std::llround(oneSecond / (packet.stream->frameRate >= 1 ? packet.stream->frameRate : 25));
}

/// When the packet lies in the media. A picture that comes before the ones it is shown after leads its decoding time
/// by a few pictures' lengths, which at a picture every few seconds is a long way; only a lead that no reordering
/// explains is a time of its own.
Microseconds arrivalTime(const Packet& packet) {
    const Microseconds lead = packet.time() - packet.decodeTime();
    const bool isReordered =
        packet.stream->type() == AVMEDIA_TYPE_VIDEO && lead <= mostReorderedPictures * lengthOf(packet);
    return isReordered ? packet.decodeTime() : std::max(packet.time(), packet.decodeTime());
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

    const bool isVideo = packet.stream->type() == AVMEDIA_TYPE_VIDEO;
    const bool hasJumped = _jump && (isVideo ? _jump->videoStart : _jump->soundStart);
    if (!hasTime(packet))
        return hasJumped ? appendToJump(std::move(packet)) : appendToLane(std::move(packet));

    const Microseconds time = arrivalTime(packet);
    if (!_jump && time > reached() + longestGap)
        _jump = Jump{.from = reached()};
    if (_jump && time > _jump->from + longestGap) {
        appendToJump(std::move(packet));
        if (isJumpConfirmed())
            takeJump();
        else if (_jump->byteCount > mostBytesInJump)
            _jump.reset();
        return;
    }

    const Microseconds from = _jump ? _jump->from : 0;
    Lane& lane = laneOf(packet);
    appendToLane(std::move(packet));
    // A stream that went back to the old times, or went on there, shows that the media did not break.
    if (_jump && (hasJumped || lane.readUntil > from + longestStraggling))
        _jump.reset();
}

void PacketBuffer::appendToLane(Packet packet) {
    Lane& lane = laneOf(packet);
    if (hasTime(packet)) {
        lane.readUntil = std::max(lane.readUntil, packet.decodeTime() + packet.data->duration);
        const Microseconds end = std::min(packet.time() + packet.data->duration, packet.stream->validUntil);
        _end = std::max(_end.value_or(end), end);
        lane.hasTimes = true;
    } else if (!lane.hasTimes) {
        // A raw stream has no times at all: each picture follows the one before.
        lane.readUntil = std::max(lane.readUntil, _start) + lengthOf(packet);
        _end = std::max(_end.value_or(lane.readUntil), lane.readUntil);
    }
    lane.byteCount += weight(packet);
    lane.unreadByteCount += weight(packet);
    lane.packets.push_back(std::move(packet));
}

void PacketBuffer::appendToJump(Packet packet) {
    if (hasTime(packet)) {
        const bool isVideo = packet.stream->type() == AVMEDIA_TYPE_VIDEO;
        auto& start = isVideo ? _jump->videoStart : _jump->soundStart;
        start = std::min(start.value_or(packet.time()), packet.time());
        // Damage scatters times, so what counts is how much media came, not how far apart.
        (isVideo ? _jump->videoLength : _jump->soundLength) += std::min(lengthOf(packet), shortestSplice);
    }
    _jump->byteCount += weight(packet);
    _jump->packets.push_back(std::move(packet));
}

bool PacketBuffer::isJumpConfirmed() const {
    const auto goesOn = [&](const Lane& lane, const std::optional<Microseconds>& start, Microseconds length) {
        // A stream that had ended well before the jump need not go on after it, but one yet to begin must.
        const bool hasBegun = lane.readUntil != -endOfTime;
        const bool wasGoing = hasBegun ? lane.readUntil >= _jump->from - longestInterleaving : lane.isExpected;
        return start ? length >= shortestSplice : !wasGoing;
    };
    return goesOn(_video, _jump->videoStart, _jump->videoLength) &&
           goesOn(_sound, _jump->soundStart, _jump->soundLength);
}

void PacketBuffer::takeJump() {
    Jump jump = std::move(*_jump);
    _jump.reset();
    const Microseconds to = std::min(jump.videoStart.value_or(endOfTime), jump.soundStart.value_or(endOfTime));
    _breaks.push_back({std::min(_end.value_or(jump.from), to), to});
    for (Packet& packet : jump.packets)
        appendToLane(std::move(packet));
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

Microseconds PacketBuffer::reached() const {
    return std::max({_start, _video.readUntil, _sound.readUntil});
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
