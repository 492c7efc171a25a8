#pragma once

#include "platform/media/private/MediaInfo.h"

#include <deque>

/// One unbroken stretch of the media, still compressed: from a little behind the playhead to as far as has been read.
///
/// Video and sound each have a cursor that can go back, so that resuming, a change of rate or a short seek reads
/// nothing again. Subtitles are handed out once. Packets whose times are far ahead of the rest are left out. The owner
/// does the locking.
class PacketBuffer {
public:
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
    };

    std::optional<std::size_t> keyFrameIndex(Microseconds time) const;
    /// Whether its time is too far ahead of the rest to be true.
    bool isStray(const Packet& packet) const;

    Lane _video;
    Lane _sound;
    std::deque<Packet> _subtitles;
    Microseconds _start;
    std::optional<Microseconds> _end;
    bool _hasLostKeyFrame = false;
};
