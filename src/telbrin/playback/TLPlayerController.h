#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNResponder.h"
#include "platform/toolkit/controls/PNUserInterfaceValidations.h"
#include "telbrin/playback/TLAssetSummary.h"
#include "telbrin/playback/TLMediaSelection.h"
#include "telbrin/playback/TLPlayerControllerNotifications.h"
#include "telbrin/playback/TLStripGenerators.h"
#include "telbrin/playback/TLStripModel.h"

class PNError;
class TLAssetTrack;
class TLFragmentedMovieMinder;
class TLOutputContext;
class TLOutputContextController;
class TLPlayer;
class TLPlayerItem;
class TLSeekPipeline;
enum class SUCaptionAppearanceDisplayType;
enum class TLPlayerActionAtItemEnd;
enum class TLPlayerTimeControlStatus;

enum class TLPlayerControllerStatus { NoItem = 0, Loading = 1, ReadyToPlay = 2, Failed = 3 };
enum class TLPlayerControllerExternalPlaybackType { None = 0, Beamcast = 1 };

/// A Boolean of the host's defaults, read when a controller is made. With it `autoplay` waits until the item is
/// likely to keep up, and playback that ran dry starts again by itself.
inline constexpr std::string_view TLPlayerControllerAutoplayEnabledDefaultsKey = "TLPlayerControllerAutoplayEnabled";

/// The rate that follows `rate` while a scan button is held: 2, 4, 8...
double TLPlayerControllerNextScanRate(double rate);
/// The key that validates a menu item: "canPause" for "pause:". Empty for an action with several arguments.
std::string TLPlayerControllerQuerySelectorForActionSelector(std::string_view action);

/// The observable model between one `TLPlayer` and every view and control that shows or drives it.
///
/// Views never watch the player: they bind to this object. Each getter is a key, named without its "is", and each
/// command without arguments is an action ("togglePlayback:"). Times are seconds, and NaN is no value. Without a
/// player or an item every getter gives a neutral answer, and every command is accepted.
///
/// Main thread, seeks included: a command from elsewhere goes to the assertion handler, and does nothing. Seeks and
/// rates reach the player a moment later and in order, through a `TLSeekPipeline`.
///
/// Each section below is implemented in the file of its name, such as TLPlayerControllerTransport.cpp.
class TLPlayerController : public PNResponder,
                           public TLKeyrailModel,
                           public TLKeybandModel,
                           public TLKeyrailPlaybackControlsControlling,
                           public TLKeybandPlaybackControlsControlling,
                           public PNUserInterfaceValidations {
    PN_OBJECT(TLPlayerController, PNResponder);

public:
    explicit TLPlayerController(std::shared_ptr<TLPlayer> player = nullptr);
    ~TLPlayerController() override;

    const std::shared_ptr<TLPlayer>& player() const { return _player; }
    /// The keys follow a new player, but the output context and the at-start and at-end flags stay with the first
    /// one: prefer a new controller.
    void setPlayer(std::shared_ptr<TLPlayer> player);
    /// The player's current item and its asset, or null.
    std::shared_ptr<TLPlayerItem> currentItem() const;
    std::shared_ptr<TLAsset> currentAsset() const;

    // Content

    TLPlayerControllerStatus status() const;
    std::shared_ptr<PNError> error() const;
    bool hasContent() const { return currentItem() != nullptr; }
    bool hasEnabledAudio() const override;
    bool hasVideo() const;
    bool hasEnabledVideo() const override;
    /// NaN by NaN until the item is ready to play.
    DWSize contentDimensions() const;
    /// Of the video at the current time.
    float nominalFrameRate() const;
    bool isStreaming() const;
    /// Seconds since 1970.
    std::optional<double> currentDate() const;
    bool isCompletelySeekable() const override;
    bool hasTrimmableContent() const;

    /// Counted: while the starts outnumber the stops, a paused live stream keeps its window up to date.
    void startUsingNetworkResourcesForLiveStreamingWhilePaused();
    void stopUsingNetworkResourcesForLiveStreamingWhilePaused();
    bool canUseNetworkResourcesForLiveStreamingWhilePaused() const;
    void setCanUseNetworkResourcesForLiveStreamingWhilePaused(bool canUse);

    // Output

    bool allowsExternalPlayback() const;
    void setAllowsExternalPlayback(bool allows);
    bool isExternalPlaybackActive() const;
    bool isPlayingOnSecondScreen() const { return false; }
    bool isPlayingOnExternalScreen() const { return isExternalPlaybackActive() || isPlayingOnSecondScreen(); }
    TLPlayerControllerExternalPlaybackType externalPlaybackType() const;
    std::string externalPlaybackBeamcastDeviceLocalizedName() const;
    /// The player's. One that has none is given a new one shortly after the controller was made.
    std::shared_ptr<TLOutputContext> outputContext() const;
    const std::shared_ptr<TLOutputContextController>& outputContextController() const { return _output.controller; }

    bool allowsPictureInPicturePlayback() const override { return false; }
    bool isPictureInPictureActive() const override { return false; }
    bool canTogglePictureInPicture() const override { return false; }
    void togglePictureInPicture() override {}

    // Transport

    /// Changes at once, before the player acts. On video, rates of 2 and more either way are emulated by seeks.
    double rate() const { return _transport.rate; }
    /// Ignores NaN and, on video that does not loop, a rate that runs toward the end at which the item stands.
    void setRate(double rate);
    bool isPlaying() const override { return rate() != 0; }
    /// Pauses at once. Playing begins a moment later, at a rate asked for meanwhile if there is one, and a pause asked
    /// for meanwhile stops it. An item at its end is rewound first, unless it is to play backward or a seek asked for
    /// meanwhile says where it plays from.
    void setPlaying(bool playing) override;
    bool canPlay() const { return status() == TLPlayerControllerStatus::ReadyToPlay; }
    bool canPause() const { return canPlay(); }
    bool canTogglePlayback() const override { return canPlay(); }
    void play() {
        if (PNAssertMainThread())
            setPlaying(true);
    }
    void pause() {
        if (PNAssertMainThread())
            setPlaying(false);
    }
    void togglePlayback() override {
        if (PNAssertMainThread())
            setPlaying(!isPlaying());
    }
    void autoplay();
    TLPlayerTimeControlStatus timeControlStatus() const;
    /// Whether the next second has been loaded.
    bool canPlayImmediately() const;

    bool isLooping() const { return _transport.isLooping; }
    void setLooping(bool looping);
    /// Both are false while looping.
    bool isAtMinTime() const { return _transport.isAtMinTime; }
    bool isAtMaxTime() const { return _transport.isAtMaxTime; }
    /// Refreshes the two on the main queue.
    void updateAtMinMaxTime();

    double volume() const;
    void setVolume(double volume);
    void increaseVolume() {
        if (PNAssertMainThread())
            setVolume(std::fmin(volume() + 0.1, 1));
    }
    void decreaseVolume() {
        if (PNAssertMainThread())
            setVolume(std::fmax(volume() - 0.1, 0));
    }
    void changeVolumeToMinimum() {
        if (PNAssertMainThread())
            setVolume(0);
    }
    void changeVolumeToMaximum() {
        if (PNAssertMainThread())
            setVolume(1);
    }
    bool isMuted() const;
    void setMuted(bool muted);
    void toggleMuted() {
        if (PNAssertMainThread())
            setMuted(!isMuted());
    }

    // Sleep

    virtual bool preventsIdleSleep() const { return true; }
    bool shouldPreventIdleSystemSleep() const { return preventsIdleSleep() && isPlaying(); }
    bool shouldPreventIdleDisplaySleep() const { return shouldPreventIdleSystemSleep() && hasEnabledVideo(); }
    bool shouldDisableAutomaticTermination() const { return shouldPreventIdleSystemSleep(); }
    bool isPreventingIdleSystemSleep() const { return _holds.systemSleep; }
    bool isPreventingIdleDisplaySleep() const { return _holds.displaySleep; }
    bool isDisablingAutomaticTermination() const { return _holds.automaticTermination; }

    // Seeking

    bool canSeek() const { return !seekableTimeRanges().empty(); }
    void seekToTime(double time) {
        if (PNAssertMainThread())
            seekToTime(time, 0, 0);
    }
    /// None of the three may be NaN. The target is brought between `minTime` and `maxTime`. Unless a click or a
    /// scroll asked for it, the seek is a scrub that lasts as long as the pointer is tracked.
    void seekToTime(double time, double toleranceBefore, double toleranceAfter) override;
    void seekToKNTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter);
    /// The same without the scrub.
    void throttledSeekToTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter);
    /// From the target of the seek under way, so that steps add up.
    void seekByTimeInterval(double interval, double toleranceBefore = 0, double toleranceAfter = 0);
    /// Both follow a request through the main queue.
    bool isSeeking() const override { return _seeking.isSeeking; }
    double seekToTime() const override { return _seeking.target; }

    bool canSeekToBeginning() const;
    void seekToBeginning() {
        if (PNAssertMainThread())
            seekToTime(-PNInfinity);
    }
    bool canSeekToEnd() const;
    void seekToEnd() {
        if (PNAssertMainThread())
            seekToTime(PNInfinity);
    }
    void skipBackwardThirtySeconds() override;
    void gotoEndOfSeekableRanges() override;

    bool canSeekFrameForward() const { return !isAtMaxTime(); }
    void seekFrameForward();
    bool canSeekFrameBackward() const { return !isAtMinTime(); }
    void seekFrameBackward();
    /// Pauses, and never passes an end time.
    void seekOrStepByFrameCount(std::int64_t count);

    /// A scrub pauses playback and restores the rate at its end. Neither call counts when it is out of turn.
    void beginScrubbing();
    void endScrubbing();
    bool isScrubbing() const { return _seeking.isScrubbing; }
    double rateBeforeScrubBegan() const { return _seeking.rateBeforeScrub; }

    // Scanning

    bool canScanForward() const override;
    bool canScanBackward() const override;
    /// One rung of the ladder 2, 5, 10, 30, 60; with the Option key held, a tenth faster, up to 2.
    void scanForward() override {
        if (PNAssertMainThread())
            scan(Direction::Forward);
    }
    void scanBackward() override {
        if (PNAssertMainThread())
            scan(Direction::Backward);
    }
    /// While a button is held the rate doubles after each of `scanningDelays`. Letting go restores it.
    void beginScanningForward() {
        if (PNAssertMainThread())
            beginScanning(Direction::Forward);
    }
    void endScanningForward() {
        if (PNAssertMainThread())
            endScanning(Direction::Forward);
    }
    void beginScanningBackward() {
        if (PNAssertMainThread())
            beginScanning(Direction::Backward);
    }
    void endScanningBackward() {
        if (PNAssertMainThread())
            endScanning(Direction::Backward);
    }
    std::vector<double> scanningDelays() const;

    // Timing

    double currentTime() const;
    double currentTimeWithinEndTimes() const { return currentTime() - minTime(); }
    /// The setters move the item's end times, except on a live stream. NaN removes one.
    double minTime() const override;
    void setMinTime(double time);
    double maxTime() const override;
    void setMaxTime(double time);
    double contentDuration() const override { return _times.duration.seconds(); }
    double contentDurationWithinEndTimes() const override { return maxTime() - minTime(); }
    const KNTime& cachedContentDuration() const { return _times.duration; }
    const KNTime& forwardPlaybackEndTime() const { return _times.forwardEnd; }
    const KNTime& reversePlaybackEndTime() const { return _times.reverseEnd; }

    /// These change only when time jumps or changes its pace; views extrapolate in between.
    std::optional<TLValueTiming> timing() const override { return _times.timing; }
    std::optional<TLValueTiming> minTiming() const override { return _times.minTiming; }
    std::optional<TLValueTiming> maxTiming() const override { return _times.maxTiming; }
    void updateTiming();
    void updateMinMaxTiming();

    std::vector<KNTimeRange> seekableTimeRanges() const override;
    /// The start and the length of each loaded range, one after the other, as fractions of the duration.
    std::vector<double> loadedTimeRanges() const;
    bool hasLiveStreamingContent() const override;
    /// Live, with a window of more than 30 seconds.
    bool hasSeekableLiveStreamingContent() const override;
    double segmentDuration() const;

    // MediaSelection

    const TLMediaSelectionOptions& audioMediaSelectionOptions() const { return _selection.audio.options; }
    void setAudioMediaSelectionOptions(TLMediaSelectionOptions options);
    /// Headed by the Off and the Auto option, unless it is empty.
    const TLMediaSelectionOptions& legibleMediaSelectionOptions() const { return _selection.legible.options; }
    void setLegibleMediaSelectionOptions(TLMediaSelectionOptions options);
    bool hasAudioMediaSelectionOptions() const { return audioMediaSelectionOptions().size() > 1; }
    bool hasLegibleMediaSelectionOptions() const { return !legibleMediaSelectionOptions().empty(); }
    bool hasMediaSelectionOptions() const {
        return hasAudioMediaSelectionOptions() || hasLegibleMediaSelectionOptions();
    }

    std::shared_ptr<TLMediaSelectionOption> currentAudioMediaSelectionOption() const;
    void setCurrentAudioMediaSelectionOption(const std::shared_ptr<TLMediaSelectionOption>& option);
    /// Choosing subtitles, Off or Auto also changes the user's caption preferences.
    std::shared_ptr<TLMediaSelectionOption> currentLegibleMediaSelectionOption() const;
    void setCurrentLegibleMediaSelectionOption(const std::shared_ptr<TLMediaSelectionOption>& option);
    /// Between captions always on and `savedCaptionAppearanceDisplayType`.
    void toggleCaptions();
    SUCaptionAppearanceDisplayType savedCaptionAppearanceDisplayType() const { return _selection.savedDisplayType; }
    void setSavedCaptionAppearanceDisplayType(SUCaptionAppearanceDisplayType type);

    /// The lists are built in the background. The controller reloads them itself when anything they depend on changes.
    void reloadOptions();
    void reloadAudioOptions();
    void reloadLegibleOptions();

    // Chapters

    /// Sorted by start.
    const TLChapter::List& contentChapters() const { return _asset.chapters; }
    void setContentChapters(TLChapter::List chapters);
    bool hasContentChapters() const { return !contentChapters().empty(); }
    void seekToChapter(const std::shared_ptr<TLChapter>& chapter);
    bool canSeekChapterForward() const;
    void seekChapterForward();
    bool canSeekChapterBackward() const;
    /// To the start of this chapter or, within its first third, of the one before.
    void seekChapterBackward();

    // Asset: loaded in the background for each new item, and empty or false until then.

    /// Those of `TLMetadataCommonKeyTitle`, `...Artist` (strings) and `...Artwork` (a `PNImage`) that the asset has.
    const PNDictionary& metadata() const { return _asset.metadata; }
    const std::vector<std::string>& availableMetadataFormats() const { return _asset.metadataFormats; }
    bool isComposable() const { return _asset.isComposable; }
    bool hasProtectedContent() const { return _asset.hasProtectedContent; }
    bool isCompatibleWithBeamcastVideo() const { return _asset.isCompatibleWithBeamcastVideo; }
    bool hasShareableContent() const;

    // Keyboard, Scrolling

    /// Whether a view should hand this event over.
    bool canHandleSelector(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const;
    void keyDown(const PNEvent& event) override;
    void keyUp(const PNEvent& event) override;
    void scrollWheel(const PNEvent& event) override;
    void swipeWithEvent(const PNEvent& event) override;
    bool validateUserInterfaceItem(const PNValidatedUserInterfaceItem& item) override;

    // Strip: the members above under the names of the control strip's two generations, and previews.

    /// The strip never wraps a controller, but it answers all a host's object may, except for a file of its own.
    TLStripHostMember optionalMembers() const override {
        return ~(TLStripHostMember::AssetURL | TLStripHostMember::SetPictureInPictureActive);
    }
    void controlsViewWillAppear() override {}
    void controlsViewDidDisappear() override {}

    bool canBeginKeyrailScrubbing() const override { return !isScrubbing(); }
    void beginKeyrailScrubbing() override { beginScrubbing(); }
    void endKeyrailScrubbing() override { endScrubbing(); }
    TLKeyrailMediaSelectionOptions audioKeyrailMediaSelectionOptions() const override;
    TLKeyrailOption currentAudioKeyrailMediaSelectionOption() const override;
    void setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption& option) override;
    TLKeyrailMediaSelectionOptions legibleKeyrailMediaSelectionOptions() const override;
    TLKeyrailOption currentLegibleKeyrailMediaSelectionOption() const override;
    void setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption& option) override;
    TLStripGenerators& keyrailGenerators() { return _keyrailGenerators; }
    /// Only a local file has previews; anything else gets an empty answer at once.
    void generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                           TLThumbnailRequestType type, TLThumbnailHandler handler) override;
    void generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                           TLThumbnailHandler handler) override;
    void generateKeyrailAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override;
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType type) override;
    void cancelThumbnailAndAudioAmplitudeSampleGeneration() override;

    bool canBeginKeybandScrubbing() const override { return !isScrubbing(); }
    void beginKeybandScrubbing() override { beginScrubbing(); }
    void endKeybandScrubbing() override { endScrubbing(); }
    TLKeybandMediaSelectionOptions audioKeybandMediaSelectionOptions() const override;
    TLKeybandOption currentAudioKeybandMediaSelectionOption() const override;
    void setCurrentAudioKeybandMediaSelectionOption(const TLKeybandOption& option) override;
    TLKeybandMediaSelectionOptions legibleKeybandMediaSelectionOptions() const override;
    TLKeybandOption currentLegibleKeybandMediaSelectionOption() const override;
    void setCurrentLegibleKeybandMediaSelectionOption(const TLKeybandOption& option) override;
    TLStripGenerators& keybandGenerators() { return _keybandGenerators; }
    /// This generation always gets an empty answer at once.
    void generateKeybandThumbnailsForTimes(std::vector<double> times, DWSize size, TLThumbnailRequestType type,
                                           TLKeybandThumbnailCompletion completion) override;
    void generateKeybandThumbnailsForTimes(std::vector<double> times, DWSize size,
                                           TLKeybandThumbnailCompletion completion) override;
    void generateKeybandAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override;
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestTypeLegacy(TLThumbnailRequestType type) override;

protected:
    void didConstruct() override;

private:
    enum class Direction { Backward = -1, Forward = 1 };

    static void declareKeys(PNKeys<Self>& keys);
    void observeCurrentItem();
    void currentItemDidChange();
    void post(std::string_view notification, PNDictionary userInfo = {});

    static void declareContentKeys(PNKeys<Self>& keys);
    std::shared_ptr<TLAssetTrack> enabledVideoTrack() const;
    struct NetworkUse {
        std::int64_t count = 0;
        bool formerValue = false;
    } _networkUse;

    static void declareOutputKeys(PNKeys<Self>& keys);
    void startOutputContext();
    void followPlayerOutputContext();
    void offerOutputContextToPlayer();
    struct Output {
        std::shared_ptr<TLOutputContextController> controller;
        /// Neither side has reported a context yet.
        bool isHandOverPending = false;
    } _output;

    static void declareTransportKeys(PNKeys<Self>& keys);
    void startTransport();
    bool playsEveryRateItself() const;
    bool acceptsRate(double rate) const;
    void changeRate(double rate);
    void storeRate(float rate);
    void routeRate(bool emulates);
    void applyRateToPlayer();
    void setPlayerRateUnnoticed(float rate);
    void retryPlayImmediatelyIfNeeded();
    void playerRateDidChange();
    void timeControlStatusDidChange();
    void playbackBufferEmptyDidChange();
    void likelyToKeepUpDidChange();
    void enabledTracksDidChange();
    void startPlaying(bool isSeeking, std::uint64_t play);
    void itemDidPlayToEnd();
    bool hasFurtherItems() const;
    struct Transport {
        float rate = 0;
        /// The player stands, and the pipeline's timer moves the playhead.
        bool isEmulating = false;
        /// Set while the controller itself changes the player's rate.
        bool ignoresPlayerRate = false;
        /// A play on its way to the player, with the rate asked for since, which it plays at once it has arrived.
        struct PendingPlay {
            std::uint64_t number = 0;
            double rate = 1;
            /// How many seeks had been asked for before it.
            std::uint64_t seeksBefore = 0;
        };
        std::optional<PendingPlay> pendingPlay;
        std::uint64_t playCount = 0;
        std::uint64_t rateRoutes = 0;

        bool shouldPlayImmediately = false;
        std::optional<float> playImmediatelyRetryRate;
        bool isAutoplayEnabled = false;
        bool shouldPlayWhenLikelyToKeepUp = false;

        bool isLooping = false;
        TLPlayerActionAtItemEnd savedActionAtItemEnd{};
        bool isAtMinTime = false;
        bool isAtMaxTime = false;
    } _transport;

    static void declareSleepKeys(PNKeys<Self>& keys);
    void startHoldingOffSleep();
    void holdSystemSleep(bool holds);
    void holdDisplaySleep(bool holds);
    void holdAutomaticTermination(bool holds);
    struct Holds {
        bool systemSleep = false;
        bool displaySleep = false;
        bool automaticTermination = false;
    } _holds;

    static void declareSeekingKeys(PNKeys<Self>& keys);
    void makeSeekPipeline();
    void updateSeekConditions();
    void beginAutomaticScrub();
    void advanceEmulation(const KNTime& time, const KNTime& target);
    bool canItemStep(std::int64_t count) const;
    void stepBySamples(const std::shared_ptr<TLAssetTrack>& track, std::int64_t count);
    void stepByFrameDuration(std::int64_t count);
    struct SampleStep {
        bool operator==(const SampleStep&) const = default;

        KNTime from;
        std::int64_t count = 0;
    };
    struct Seeking {
        std::shared_ptr<TLSeekPipeline> pipeline;
        bool isSeeking = false;
        double target = PNNaN;
        /// Where the latest seek asked for will take the playhead, until the pipeline is idle again.
        std::optional<KNTime> requestedTime;
        std::uint64_t seeksAskedFor = 0;
        bool isScrubbing = false;
        /// Set while a scrub lasts that was begun by a seek, and ends by itself.
        PNObservation automaticScrubEnd;
        double rateBeforeScrub = PNNaN;
        /// The step whose target is being looked up. Further steps add to it, and a seek drops it.
        std::optional<SampleStep> sampleStep;
    } _seeking;

    static void declareScanningKeys(PNKeys<Self>& keys);
    void scan(Direction direction);
    void beginScanning(Direction direction);
    void takeHeldScanStep();
    void endScanning(Direction direction);
    struct HeldScan {
        Direction direction;
        double formerRate;
        std::size_t stepCount = 0;
    };
    std::optional<HeldScan> _heldScan;
    /// A step outlives the hold that scheduled it, and is taken by whichever hold in its direction is on by then.
    std::vector<PNTimer> _heldScanSteps;

    static void declareTimingKeys(PNKeys<Self>& keys);
    void startTiming();
    void seekableTimeRangesDidChange(const PNChange& change);
    std::pair<TLValueTiming, TLValueTiming> liveTimings(const KNTimeRange& window) const;
    KNTime itemTime() const;
    KNTime playbackStart() const;
    KNTime playbackEnd() const;
    struct Times {
        KNTime duration;
        KNTime forwardEnd;
        KNTime reverseEnd;
        std::optional<TLValueTiming> timing;
        std::optional<TLValueTiming> minTiming;
        std::optional<TLValueTiming> maxTiming;
        /// The start of the live window has not been seen to move.
        bool isLiveEventPossible = true;
    } _times;

    static void declareMediaSelectionKeys(PNKeys<Self>& keys);
    void startMediaSelection();
    std::shared_ptr<TLMediaSelectionOption> selectedMediaOption(std::string_view characteristic) const;
    void selectMediaOption(const std::shared_ptr<TLMediaSelectionOption>& option, std::string_view characteristic);
    void selectLegibleOptionAutomatically(SUCaptionAppearanceDisplayType displayType);
    struct OptionList {
        TLMediaSelectionOptions options;
        std::uint64_t reloadCount = 0;
    };
    void reloadOptionList(OptionList& list, TLMediaSelectionOptions (*build)(const TLPlayerItem&),
                          void (Self::*set)(TLMediaSelectionOptions));
    struct Selection {
        OptionList audio;
        OptionList legible;
        SUCaptionAppearanceDisplayType savedDisplayType{};
    } _selection;

    static void declareChapterKeys(PNKeys<Self>& keys);
    void moveToChapter(std::shared_ptr<TLChapter> chapter, const KNTime& start);

    static void declareAssetKeys(PNKeys<Self>& keys);
    void resetAssetValues();
    void loadAssetValues(const std::shared_ptr<TLAsset>& asset);
    void setAssetSummary(TLAssetSummary summary);
    TLAssetSummary _asset;
    /// Tells the summary of a former item from that of this one.
    std::uint64_t _itemCount = 0;
    std::shared_ptr<TLFragmentedMovieMinder> _fragmentedMovieMinder;

    // Keyboard
    std::optional<TLPlaybackStateChange> handleArrowKey(Direction direction, PNEventModifierFlags modifiers);
    void handleShuttleKey(char32_t key, bool isDown, bool isRepeat);
    std::optional<TLPlaybackStateChange> shuttle(bool isRepeat);
    void postEventChange(std::optional<TLPlaybackStateChange> change, TLPlaybackEventType eventType);
    struct ShuttleKeys {
        bool j = false;
        bool k = false;
        bool l = false;
    } _shuttleKeys;

    // Scrolling
    static bool shouldHandleScrollWheel(const PNEvent& event);
    void followScrollGesture(const PNEvent& event, double now);
    void followScrollMomentum(const PNEvent& event, double now);
    void setPlaybackSuspended(bool suspended);
    void jumpByScroll();
    void stepByScroll();
    struct Scroll {
        /// The one of the two that has gone further.
        double distance() const { return std::abs(deltaY) > std::abs(deltaX) ? deltaY : deltaX; }

        double deltaX = 0;
        double deltaY = 0;
        double beginTime = -PNInfinity;
        double momentumEndTime = -PNInfinity;
        double rateAtBegin = 0;
        bool hasJumped = false;
        /// The gesture holds the player still, while `rate` stays as it was.
        bool suspendsPlayback = false;
    } _scroll;

    static void declareStripKeys(PNKeys<Self>& keys);
    void selectAudioStripOption(const TLStripMediaSelectionOption* option);
    void selectLegibleStripOption(const TLStripMediaSelectionOption* option);
    TLStripGenerators _keyrailGenerators;
    TLStripGenerators _keybandGenerators;

    std::shared_ptr<TLPlayer> _player;
    PNObservations _observations;
};
