#pragma once

#include "platform/media/playback/private/PacketBuffer.h"
#include "platform/media/playback/private/Wakeup.h"
#include "platform/media/private/Demuxer.h"

#include <functional>
#include <thread>

/// Opens an asset and keeps a `PacketBuffer` filled ahead of the playhead, on a thread of its own: with the demuxer's
/// scanner, the only one of the engine that waits for a file or the network. Any thread may call it, and no call
/// waits.
class PacketReader {
public:
    /// The streams to read. Null for none of that kind.
    struct Streams {
        bool operator==(const Streams&) const = default;

        std::shared_ptr<const StreamInfo> video;
        std::shared_ptr<const StreamInfo> sound;
        std::shared_ptr<const StreamInfo> subtitles;
    };

    struct Progress {
        /// Null until the asset is open.
        std::shared_ptr<const MediaInfo> info;
        Streams streams;
        Demuxer::Window seekableWindow;
        Microseconds start = 0;
        Microseconds playableUntil = 0;
        /// Nothing more will come: the media has ended, reading has failed, or the buffer is full.
        bool isExhausted = false;
        /// All that there is has been read, and there are no packets of these streams.
        bool isEmpty = false;
        /// Where the media really ends, once that has been read.
        std::optional<Microseconds> end;
        /// Where its times jump ahead, in what has been read.
        std::vector<PacketBuffer::Break> breaks;
        std::shared_ptr<PNError> error;
    };

    /// `didProgress` is called on the reader's thread.
    PacketReader(std::shared_ptr<TLAsset> asset, std::function<void()> didProgress);
    ~PacketReader() { stop(); }

    void start();
    /// Returns when the thread has ended.
    void stop();

    /// Whether the media comes over the network.
    bool isRemote() const { return _isRemote; }
    Progress progress() const;

    /// Reads other streams, from the key frame for `time` on.
    void select(const Streams& streams, Microseconds time);
    void dropSubtitles();
    /// Whether playing from `time` needs no seek in the media.
    bool holds(Microseconds time) const;
    /// Makes `holds` true, and the key frame for that time available.
    void load(Microseconds time);
    /// Reads on ahead of `time`, and lets go of what is well behind it.
    void advance(Microseconds time);
    /// Faster playing needs more read ahead.
    void setRate(double rate);
    void setFollowsLiveWindow(bool follows);

    // As in `PacketBuffer`.
    std::optional<Microseconds> cueVideo(Microseconds time);
    void cueSound(Microseconds time);
    std::optional<Packet> take(AVMediaType type);
    std::deque<Packet> takenVideo(Microseconds time) const;
    bool hasShortcutTo(Microseconds time) const;
    std::optional<Microseconds> pictureTime(Microseconds time) const;

private:
    using Lock = std::unique_lock<std::mutex>;

    // The reader's thread. Each gives up the lock while it waits for the demuxer.
    void run();
    bool open();
    void takeScan();
    void seek(Lock& lock);
    std::vector<Packet> readSubtitlesBefore(Microseconds time);
    void read(Lock& lock);
    void idle(Lock& lock);

    // With the lock held.
    bool bufferHolds(Microseconds time) const;
    bool isFull() const;
    bool wantsMore();
    void requestSeek(Microseconds time);
    void noteHunger();

    const std::shared_ptr<TLAsset> _asset;
    const bool _isRemote;
    const std::function<void()> _didProgress;
    const std::shared_ptr<Interrupter> _interrupter = std::make_shared<Interrupter>();
    std::unique_ptr<Demuxer> _demuxer;
    Wakeup _wakeup;
    std::thread _thread;

    mutable std::mutex _mutex; // guards everything below
    std::shared_ptr<const MediaInfo> _info;
    Streams _streams;
    PacketBuffer _buffer;
    Demuxer::Window _window;
    std::shared_ptr<PNError> _error;
    Microseconds _playhead = 0;
    Microseconds _readAhead = 0;
    /// The buffer has been emptied, and the demuxer has yet to go here.
    std::optional<Microseconds> _seekTarget;
    bool _hasNewStreams = false;
    /// The demuxer has found out more about the media.
    bool _hasScanned = false;
    bool _isAtEnd = false;
    bool _isFilling = true;
    /// The video decoder needs a packet, however far ahead of the playhead the next one is.
    bool _isVideoHungry = false;
    bool _followsLiveWindow = false;
    bool _isStopping = false;
};
