#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/media/playback/KNTimebase.h"
#include "platform/media/playback/TLPlayerItemTrack.h"
#include "platform/media/playback/TLSeek.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNNumbers.h"

class TLMediaSelectionOption;
struct TLPlaybackPicture;

enum class TLPlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

/// What an item and its player ask of the engine.
struct TLPlaybackSettings {
    bool operator==(const TLPlaybackSettings&) const = default;

    float rate = 0;
    /// After a stall, go on with whatever has arrived instead of waiting for a reserve.
    bool playsImmediately = false;
    /// Invalid: the end, and the start, of the media.
    KNTime forwardEndTime;
    KNTime reverseEndTime;
    /// 0 while muted.
    float volume = 1;
    /// The sound server's name for the output. Empty: its default one.
    std::string outputDevice;
    /// Null: the asset's default sound, and no subtitles.
    std::shared_ptr<TLMediaSelectionOption> audibleOption;
    std::shared_ptr<TLMediaSelectionOption> legibleOption;
    bool followsLiveStreamWhilePaused = false;
    /// Seconds from the moment a picture falls due to the moment it is in a window's pixels. Playing forward, pictures
    /// are handed over this much ahead of their time, so that they are seen with their sound.
    double presentationDelay = 0;
};

/// What an engine knows of its media. The item publishes each field as the key of the same name.
struct TLPlaybackState {
    bool operator==(const TLPlaybackState&) const = default;

    TLPlayerItemStatus status = TLPlayerItemStatus::Unknown;
    std::shared_ptr<PNError> error;
    /// Indefinite while loading, and for a live stream.
    KNTime duration = KNTime::indefinite();
    DWSize presentationSize;
    std::vector<std::shared_ptr<TLPlayerItemTrack>> tracks;
    bool hasVideo = false;
    bool hasEnabledVideo = false;
    bool hasEnabledAudio = false;

    bool canPlayFastForward = false;
    bool canPlayFastReverse = false;
    bool canStepForward = false;
    bool canStepBackward = false;

    std::vector<KNTimeRange> seekableTimeRanges;
    std::vector<KNTimeRange> loadedTimeRanges;
    bool isPlaybackBufferEmpty = true;
    bool isPlaybackLikelyToKeepUp = false;
    /// Time would stand still for want of data, whatever the rate.
    bool isStalled = false;

    /// The `PNClock::now` at which a live stream's window last moved, else 0.
    double seekableTimeRangesLastModifiedTime = 0;
    /// Seconds between the moves of a live stream's window, else 0.
    double liveUpdateInterval = 0;
    /// The date of time zero in seconds since 1970, for media that has dates.
    std::optional<double> startDate;

    bool isExternalPlaybackActive = false;
};

/// Plays the media of one `TLPlayerItem`, which owns it. The item and its player hold the keys, the notifications
/// and the rules between them; an engine only does as it is told and reports what happens.
class TLPlaybackEngine {
public:
    /// The item, as its engine sees it. Main thread.
    class Client {
    public:
        virtual void engineDidChangeState(const TLPlaybackState& state) = 0;
        /// A seek or a step has moved the timebase.
        virtual void engineDidJump() = 0;
        /// The timebase has run into the end in its direction, and stands there. The rate that was asked for still
        /// holds: playback goes on after a seek.
        virtual void engineDidPlayToEnd() = 0;
        virtual void engineDidShowPicture(std::shared_ptr<const TLPlaybackPicture> picture) = 0;
        /// Empty when no subtitle is due.
        virtual void engineDidShowSubtitle(std::string text) = 0;

    protected:
        ~Client() = default;
    };

    /// Does not wait for files or the network.
    virtual ~TLPlaybackEngine() = default;

    /// Begins to load. Called once, on the main thread, when the item first becomes a player's current one; the
    /// other calls may come before it.
    virtual void start(std::weak_ptr<Client> client, std::shared_ptr<KNTimebase> timebase) = 0;
    /// Main thread.
    virtual void apply(const TLPlaybackSettings& settings) = 0;
    /// Any thread. The item has completed the seek before this one, and may complete this one to cancel it. The
    /// engine completes it once the timebase is at the new time; a seek that comes early waits for the media.
    virtual void seek(std::shared_ptr<TLSeek> seek) = 0;
    /// Moves by pictures, in the order in which they are shown. Main thread.
    virtual void step(std::int64_t count) = 0;
};
