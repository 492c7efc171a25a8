#pragma once

#include "platform/media/private/MediaInfo.h"

#include <deque>
#include <vector>

/// One unbroken stretch of the media, still compressed: from a little behind the playhead to as far as has been read.
///
/// Video and sound each have a cursor that can go back, so that resuming, a change of rate or a short seek reads
/// nothing again. Subtitles are handed out once. The owner does the locking.
///
/// Packets whose times lie well ahead of the rest are held apart until it is clear what they are. Where the media
/// goes on from there, in every stream that was going, its times have a break, which playing passes over. Where
/// a stream goes back to where it was, or others go on without it, they were damage, and are left out.
class PacketBuffer {
public:
    /// A stretch of time without pictures or sound, after which the media goes on.
    struct Break {
        bool operator==(const Break&) const = default;

        /// Where the last picture or sound before it ends.
        Microseconds from = 0;
        /// Where the first one after it begins.
        Microseconds to = 0;
    };

    /// The stretch is being read for a playhead at `start`.
    explicit PacketBuffer(Microseconds start = 0, bool hasVideo = false, bool hasSound = false);

    void append(Packet packet);
    /// The stretch turned out to begin earlier than was asked.
    void extendBackTo(Microseconds time) { _start = std::min(_start, time); }
    /// Lets go of what is not needed to play from `time`.
    void discardBefore(Microseconds time);

    /// Moves the video cursor to the key frame for `time` and answers that frame's time. Nothing without packets.
    std::optional<Microseconds> cueVideo(Microseconds time);
    void cueSound(Microseconds time);
    /// The packet at the cursor of that kind, which moves on.
    std::optional<Packet> take(AVMediaType type);
    /// The video packets from the key frame for `time` up to the cursor, for a second decoder; the cursor stays. None
    /// when that key frame is not here, or not before the cursor.
    std::deque<Packet> takenVideo(Microseconds time) const;

    /// The earliest time that can be played.
    Microseconds start() const { return _start; }
    /// Up to where both video and sound are here. A stream that lags far behind the other has a gap, or has ended.
    Microseconds playableUntil() const;
    /// Where the last picture or sound ends. Nothing without packets.
    std::optional<Microseconds> end() const { return _end; }
    /// In order of time.
    const std::vector<Break>& breaks() const { return _breaks; }
    std::size_t unreadByteCount() const { return _video.unreadByteCount + _sound.unreadByteCount; }
    bool isEmpty() const { return _video.packets.empty() && _sound.packets.empty(); }

    /// False when the key frame for `time` has been discarded.
    bool canDecodeVideoAt(Microseconds time) const { return !_hasLostKeyFrame || keyFrameIndex(time); }
    /// Whether the key frame for `time` lies beyond the cursor, so that the pictures between can be skipped.
    bool hasShortcutTo(Microseconds time) const;
    /// The time of the latest picture here that starts by `time`.
    std::optional<Microseconds> pictureTime(Microseconds time) const;

private:
    struct Lane {
        void moveCursor(std::size_t index);
        void removeFirst();

        std::deque<Packet> packets;
        std::size_t cursor = 0;
        std::size_t byteCount = 0;
        std::size_t unreadByteCount = 0;
        bool isExpected = false;
        Microseconds readUntil = -endOfTime;
        /// Some of its packets carry times, so those without are not counted on.
        bool hasTimes = false;
    };

    /// Packets well ahead of all the others, while it is not yet clear whether the media goes on there.
    struct Jump {
        /// How far the media had been read when the first of them came.
        Microseconds from = 0;
        std::deque<Packet> packets;
        std::size_t byteCount = 0;
        /// The earliest time of each kind, and how long those packets last together.
        std::optional<Microseconds> videoStart, soundStart;
        Microseconds videoLength = 0;
        Microseconds soundLength = 0;
    };

    Lane& laneOf(const Packet& packet) { return packet.stream->type() == AVMEDIA_TYPE_VIDEO ? _video : _sound; }
    void appendToLane(Packet packet);
    void appendToJump(Packet packet);
    /// Whether the media has gone on well enough after the jump for it to be a break.
    bool isJumpConfirmed() const;
    void takeJump();
    std::optional<std::size_t> keyFrameIndex(Microseconds time) const;
    /// How far the media has been read.
    Microseconds reached() const;

    Lane _video;
    Lane _sound;
    std::deque<Packet> _subtitles;
    Microseconds _start;
    std::optional<Microseconds> _end;
    std::optional<Jump> _jump;
    std::vector<Break> _breaks;
    bool _hasLostKeyFrame = false;
};
