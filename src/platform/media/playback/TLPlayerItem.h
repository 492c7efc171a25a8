#pragma once

#include "platform/media/playback/TLPlaybackEngine.h"
#include "platform/runtime/PNAtomic.h"

#include <span>

class PNURL;
class TLAsset;
class TLAudioMix;
class TLMediaSelectionGroup;
class TLPlayer;
class TLVideoComposition;

/// Both are posted on the main thread, with the item as their object.
inline constexpr std::string_view TLPlayerItemTimeJumpedNotification = "TLPlayerItemTimeJumpedNotification";
inline constexpr std::string_view TLPlayerItemDidPlayToEndTimeNotification = "TLPlayerItemDidPlayToEndTimeNotification";

/// One playing of an asset: its state, its playhead and its choice of sound and subtitles.
///
/// It begins to load when it becomes a player's current item, and belongs to one player at a time. Its keys change
/// on the main thread, where its setters are called too; a setter called elsewhere goes to the assertion handler, and
/// does nothing. Getters, seeks and their cancelling are for any thread.
class TLPlayerItem : public PNObject, private TLPlaybackEngine::Client {
    PN_OBJECT(TLPlayerItem, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    explicit TLPlayerItem(const PNURL& url);
    explicit TLPlayerItem(std::shared_ptr<TLAsset> asset);
    /// With another engine than the real one. The asset may then be null.
    TLPlayerItem(std::shared_ptr<TLAsset> asset, std::shared_ptr<TLPlaybackEngine> engine);
    ~TLPlayerItem() override;

    const std::shared_ptr<TLAsset>& asset() const { return _asset; }

    // What the engine reports. `TLPlaybackState` describes these; each is a key, without its "is".

    TLPlayerItemStatus status() const { return read(&TLPlaybackState::status); }
    std::shared_ptr<PNError> error() const { return read(&TLPlaybackState::error); }
    KNTime duration() const { return read(&TLPlaybackState::duration); }
    /// With rotation and pixel aspect applied. Zero without video.
    DWSize presentationSize() const { return read(&TLPlaybackState::presentationSize); }
    std::vector<std::shared_ptr<TLPlayerItemTrack>> tracks() const { return read(&TLPlaybackState::tracks); }
    bool hasVideo() const { return read(&TLPlaybackState::hasVideo); }
    bool hasEnabledVideo() const { return read(&TLPlaybackState::hasEnabledVideo); }
    bool hasEnabledAudio() const { return read(&TLPlaybackState::hasEnabledAudio); }
    bool canPlayFastForward() const { return read(&TLPlaybackState::canPlayFastForward); }
    bool canPlayFastReverse() const { return read(&TLPlaybackState::canPlayFastReverse); }
    bool canStepForward() const { return read(&TLPlaybackState::canStepForward); }
    bool canStepBackward() const { return read(&TLPlaybackState::canStepBackward); }
    std::vector<KNTimeRange> seekableTimeRanges() const { return read(&TLPlaybackState::seekableTimeRanges); }
    std::vector<KNTimeRange> loadedTimeRanges() const { return read(&TLPlaybackState::loadedTimeRanges); }
    bool isPlaybackBufferEmpty() const { return read(&TLPlaybackState::isPlaybackBufferEmpty); }
    bool isPlaybackLikelyToKeepUp() const { return read(&TLPlaybackState::isPlaybackLikelyToKeepUp); }
    bool isStalled() const { return read(&TLPlaybackState::isStalled); }
    double seekableTimeRangesLastModifiedTime() const {
        return read(&TLPlaybackState::seekableTimeRangesLastModifiedTime);
    }
    double liveUpdateInterval() const { return read(&TLPlaybackState::liveUpdateInterval); }
    bool isExternalPlaybackActive() const { return read(&TLPlaybackState::isExternalPlaybackActive); }

    // The playhead

    const std::shared_ptr<KNTimebase>& timebase() const { return _timebase; }
    KNTime currentTime() const { return _timebase->time(); }
    /// Seconds since 1970, for media that has dates.
    std::optional<double> currentDate() const;

    /// Lands within the tolerances, on a key frame if there is one, and between the end times. Replaces a seek that
    /// is under way.
    void seekToTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter,
                    TLSeekCompletion completion = {});
    void cancelPendingSeeks();
    /// Pauses the player and moves by `count` pictures. Main thread.
    void stepByCount(std::int64_t count);

    /// Where playing forward, and backward, ends. Invalid by default, which means at the end of the media.
    KNTime forwardPlaybackEndTime() const { return _forwardPlaybackEndTime.load(); }
    void setForwardPlaybackEndTime(const KNTime& time);
    KNTime reversePlaybackEndTime() const { return _reversePlaybackEndTime.load(); }
    void setReversePlaybackEndTime(const KNTime& time);
    /// From one end time to the other. One that is not set stands for that end of the item.
    KNTimeRange playbackTimeRange() const;

    /// Whether the window of a live stream is kept up to date while paused. False by default.
    bool canUseNetworkResourcesForLiveStreamingWhilePaused() const { return _followsLiveStreamWhilePaused; }
    void setCanUseNetworkResourcesForLiveStreamingWhilePaused(bool canUse);

    // Sound and subtitles. Until told otherwise the item chooses by the user's preferences, and follows them.

    /// Null for a null group, and when nothing in the group is selected.
    std::shared_ptr<TLMediaSelectionOption>
    selectedMediaOption(const std::shared_ptr<TLMediaSelectionGroup>& group) const;
    /// A null option turns subtitles off. An option of another group is ignored, and so is a null group.
    void selectMediaOption(std::shared_ptr<TLMediaSelectionOption> option,
                           const std::shared_ptr<TLMediaSelectionGroup>& group);
    void selectMediaOptionAutomatically(const std::shared_ptr<TLMediaSelectionGroup>& group);

    // Carried for exports and thumbnails of the item. Main thread.

    const std::shared_ptr<TLVideoComposition>& videoComposition() const { return _videoComposition; }
    void setVideoComposition(std::shared_ptr<TLVideoComposition> composition);
    const std::shared_ptr<TLAudioMix>& audioMix() const { return _audioMix; }
    void setAudioMix(std::shared_ptr<TLAudioMix> mix);

    // What player layers show: the keys "picture" and "subtitle". Main thread.

    const std::shared_ptr<const TLPlaybackPicture>& picture() const { return _picture; }
    const std::string& subtitle() const { return _subtitle; }

private:
    friend class TLPlayer;
    friend class TLPlayerLayer;

    /// The choice in one group of alternatives.
    struct Selection {
        std::shared_ptr<TLMediaSelectionGroup> group;
        std::shared_ptr<TLMediaSelectionOption> option;
        bool isAutomatic = true;
    };

    static void declareKeys(PNKeys<Self>& keys);

    template <class Field>
    Field read(Field TLPlaybackState::*field) const {
        std::lock_guard lock(_mutex);
        return _state.*field;
    }

    /// Null takes the item off its player.
    void attachToPlayer(TLPlayer* player);
    void applySettings();
    /// Stores the state inside one change of each key, so that every observer sees all of it.
    void storeState(const TLPlaybackState& state, std::span<const std::string_view> changedKeys);

    void startSelectingMedia();
    Selection* selectionForGroup(const std::shared_ptr<TLMediaSelectionGroup>& group);
    void findMediaSelectionGroups();
    void updateMediaSelection();

    void engineDidChangeState(const TLPlaybackState& state) override;
    void engineDidJump() override;
    void engineDidPlayToEnd() override;
    void engineDidShowPicture(std::shared_ptr<const TLPlaybackPicture> picture) override;
    void engineDidShowSubtitle(std::string text) override;
    /// A layer has just put the picture of that time into a window's pixels.
    void pictureDidReachPixels(std::int64_t pictureTime);

    const std::shared_ptr<TLAsset> _asset;
    const std::shared_ptr<KNTimebase> _timebase = PNMake<KNTimebase>();
    const std::shared_ptr<TLPlaybackEngine> _engine;
    TLPlayer* _player = nullptr;
    bool _hasStarted = false;

    mutable std::mutex _mutex; // guards the state and the selections, which only the main thread writes
    TLPlaybackState _state;
    Selection _audible;
    Selection _legible;

    std::mutex _seekMutex; // guards the latest seek, and keeps seeks in order on their way to the engine
    std::shared_ptr<TLSeek> _latestSeek;

    PNAtomic<KNTime> _forwardPlaybackEndTime;
    PNAtomic<KNTime> _reversePlaybackEndTime;
    std::atomic<bool> _followsLiveStreamWhilePaused = false;
    std::shared_ptr<TLVideoComposition> _videoComposition;
    std::shared_ptr<TLAudioMix> _audioMix;
    std::shared_ptr<const TLPlaybackPicture> _picture;
    std::string _subtitle;
    /// How long pictures take from their time to the pixels, smoothed, and what the engine was last told of it.
    double _presentationDelay = 0;
    double _announcedPresentationDelay = 0;
    PNObservations _preferenceObservations;
};
