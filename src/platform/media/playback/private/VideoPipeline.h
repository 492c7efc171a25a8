#pragma once

#include "platform/media/playback/private/PacketReader.h"
#include "platform/media/playback/private/PictureStore.h"
#include "platform/media/private/Decoder.h"

/// Decodes, on a thread of its own, whatever pictures are needed at and around the playhead.
///
/// Its owner only says where the playhead is and where it is heading; playing, seeking, stepping and reverse play
/// are all the same to it. It works in *passes*, each from a key frame. A forward pass adds to the end of the store
/// and stays open, so that moving on costs one picture at a time. A backward pass collects the pictures before the
/// store's first one, and ends there.
///
/// Where playing stops, a *lookback* decodes the half second before the store's first picture in the background,
/// ready for steps back. It has a decoder of its own, so that the open forward pass goes on when playing resumes, and
/// the memory of those pictures goes with them.
///
/// While it exists, it alone tells the reader where to load.
class VideoPipeline {
public:
    enum class Heading {
        /// Only the picture at the playhead is needed.
        Still,
        /// As still, where playing has stopped: steps back are likely, so a lookback follows.
        StillAfterPlaying,
        /// A few pictures ahead are needed, and the reader must hold the playhead for the sound.
        Playing,
        /// The next picture is needed, and those passed are kept.
        SteppingForward,
        /// More than half a second of earlier pictures is needed.
        Backward,
    };

    struct Aim {
        bool operator==(const Aim&) const = default;

        Microseconds time = 0;
        Heading heading = Heading::Still;
        /// A key frame from this time on will do instead, if decoding has to start there anyway.
        Microseconds earliest = endOfTime;
        /// So will a later key frame up to this time, if decoding has to start afresh.
        Microseconds latest = -endOfTime;
    };

    /// `didProgress` is called on the pipeline's thread.
    VideoPipeline(PacketReader& reader, std::function<void()> didProgress);
    ~VideoPipeline();

    /// Nothing is decoded before the first aim.
    void aim(const Aim& aim);
    /// Changes the reader's streams, which breaks off the open pass. Without video, it stops for good.
    void selectStreams(const PacketReader::Streams& streams, Microseconds time);
    void readerDidProgress();

    /// The time of the aim, or of the key frame that was taken for it.
    Microseconds playhead() const;
    PictureStore::Lookup currentPicture() const;
    PictureStore::Lookup neighbour(int direction) const;
    /// Whether the clock can start in the direction of the aim without running out of pictures at once.
    bool isPrimed() const;
    /// Whether the video has yet to give its first picture, though the decoder has been through all of it, or through
    /// `WaitLimits::picturelessVideo` of it in one pass: damaged data, or a codec that does not open.
    bool isUndecodable() const;

private:
    struct Pass {
        enum class Direction { Forward, Backward };

        Direction direction = Direction::Forward;
        /// It starts at the key frame for this time.
        Microseconds anchor = 0;
        /// Or at the one for this time, which is later where the aim allows that.
        Microseconds latestStart = 0;
        bool isCued = false;
        /// Pictures before the one at this time may have been skipped.
        Microseconds gapUntil = -endOfTime;
        /// A forward pass has reached the end of the store.
        bool hasCaughtUp = false;
        /// What a backward pass has found, and from which time it is wanted.
        std::deque<SharedPicture> collected;
        Microseconds collectsFrom = 0;
    };

    struct Lookback {
        Decoder decoder;
        std::deque<Packet> packets;
        /// The store's first picture when it began. It ends there, and is of no use once the store starts elsewhere.
        Microseconds until = 0;
        /// Pictures before the one at this time may have been skipped.
        Microseconds gapUntil = -endOfTime;
        std::deque<SharedPicture> collected;
    };

    using Lock = std::unique_lock<std::mutex>;

    // The pipeline's thread, with the lock held except around the decoder's work.
    void run();
    void trimStore();
    /// Opens the pass that the aim calls for, and answers whether there is something to decode.
    bool plan();
    bool planForward();
    bool planBackward();
    void beginPass(Pass::Direction direction, Microseconds anchor);
    /// False when it has to wait for the reader.
    bool decode(Lock& lock);
    bool cue();
    bool feedDecoder();
    void hurry();
    /// Marks the video undecodable once a pass has gone too far without a picture.
    void notePicturelessStretch(const Packet& packet);
    void acceptForward(SharedPicture picture);
    void acceptBackward(SharedPicture picture);
    /// Adds a picture to those gathered before the store's first one, within the store's bound. Pictures before a gap,
    /// or out of order, start the gathering again.
    void collectEarlier(std::deque<SharedPicture>& collected, Microseconds gapUntil, SharedPicture picture) const;
    void endPass();
    /// Does a little of the lookback, if one is wanted. False when there is nothing to do.
    bool lookBack(Lock& lock);
    bool beginLookback();
    bool isLookbackWanted() const;
    /// Answers whether the lookback is over.
    bool acceptLookback(SharedPicture picture);
    /// Gives up the lookback; its decoder closes without the lock.
    void endLookback(Lock& lock);

    bool isPassing(Pass::Direction direction) const { return _pass && _pass->direction == direction; }
    bool wantsEarlierPictures() const;

    PacketReader& _reader;
    const std::function<void()> _didProgress;
    Wakeup _wakeup;
    std::atomic<bool> _isWaitingForReader = false;
    Decoder _decoder;
    /// The decoder's pool has grown to hold kept pictures. Only closing the decoder gives that memory back.
    bool _hasGrown = false;
    bool _hasGoneBackward = false;
    /// Once each time playing stops.
    bool _hasLookedBack = false;
    std::optional<Lookback> _lookback;

    mutable std::mutex _mutex; // guards everything below
    std::optional<Aim> _aim;
    PictureStore _store;
    std::optional<Pass> _pass;
    /// Until the first picture: the decode times of the first and the last packet of this pass, if any.
    bool _hasDecoded = false;
    std::optional<std::pair<Microseconds, Microseconds>> _picturelessStretch;
    bool _isUndecodable = false;
    bool _isStopping = false;

    std::thread _thread;
};
