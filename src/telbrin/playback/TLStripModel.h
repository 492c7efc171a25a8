#pragma once

#include "telbrin/playback/TLStripHostModel.h"

// The protocols by which the controls of the control strip type their model, in its two generations: Keyrail, and
// the earlier Keyband. A `TLPlayerController` adopts them all, and the strip's adapters do for a host's own object.
//
// Main thread. The object behind each is a `PNObject` with an observable key for each getter, named without its "is".

/// The transport, as both generations know it.
class TLStripPlaybackControlling {
public:
    virtual ~TLStripPlaybackControlling() = default;

    virtual bool isPlaying() const = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual bool canTogglePlayback() const = 0;
    virtual void togglePlayback() = 0;
    virtual bool canScanForward() const = 0;
    virtual void scanForward() = 0;
    virtual bool canScanBackward() const = 0;
    virtual void scanBackward() = 0;
    virtual bool hasLiveStreamingContent() const = 0;
    virtual void skipBackwardThirtySeconds() = 0;
    virtual void gotoEndOfSeekableRanges() = 0;
    virtual void controlsViewWillAppear() = 0;
    virtual void controlsViewDidDisappear() = 0;
};

/// What a scrubber's track shows, in both generations.
class TLStripTrackControlling {
public:
    virtual ~TLStripTrackControlling() = default;

    virtual bool hasEnabledAudio() const = 0;
    virtual bool hasEnabledVideo() const = 0;
};

// Keyrail

class TLKeyrailPlaybackControlsControllingInternal : public virtual TLStripPlaybackControlling {
public:
    virtual bool allowsPictureInPicturePlayback() const = 0;
    virtual bool isPictureInPictureActive() const = 0;
    virtual bool canTogglePictureInPicture() const = 0;
    virtual void togglePictureInPicture() = 0;
};

class TLKeyrailScrubberControlling {
public:
    virtual ~TLKeyrailScrubberControlling() = default;

    /// Asked before a touch may begin to scrub.
    virtual bool canBeginKeyrailScrubbing() const = 0;
    virtual void beginKeyrailScrubbing() = 0;
    virtual void endKeyrailScrubbing() = 0;
};

class TLKeyrailTrackControlling : public virtual TLStripTrackControlling {
public:
    /// Replaces the request of that type. The handler may be called several times, and inside this call.
    virtual void generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                                   TLThumbnailRequestType type, TLThumbnailHandler handler) = 0;
    /// That many samples over the range that is played.
    virtual void generateKeyrailAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) = 0;
    virtual void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType type) = 0;
};

class TLKeyrailMediaSelectionControlling {
public:
    virtual ~TLKeyrailMediaSelectionControlling() = default;

    virtual TLKeyrailMediaSelectionOptions audioKeyrailMediaSelectionOptions() const = 0;
    virtual TLKeyrailOption currentAudioKeyrailMediaSelectionOption() const = 0;
    virtual void setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption& option) = 0;
    virtual TLKeyrailMediaSelectionOptions legibleKeyrailMediaSelectionOptions() const = 0;
    virtual TLKeyrailOption currentLegibleKeyrailMediaSelectionOption() const = 0;
    virtual void setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption& option) = 0;

    bool hasAudioKeyrailMediaSelectionOptions() const { return audioKeyrailMediaSelectionOptions().size() > 1; }
    bool hasLegibleKeyrailMediaSelectionOptions() const { return !legibleKeyrailMediaSelectionOptions().empty(); }
    bool hasKeyrailMediaSelectionOptions() const {
        return hasAudioKeyrailMediaSelectionOptions() || hasLegibleKeyrailMediaSelectionOptions();
    }
};

/// All that the Keyrail controls ask of a model.
class TLKeyrailModel : public virtual TLTimeControlling,
                       public TLKeyrailPlaybackControlsControllingInternal,
                       public TLKeyrailScrubberControlling,
                       public TLKeyrailTrackControlling,
                       public TLKeyrailMediaSelectionControlling {};

// Keyband

class TLKeybandPlaybackControlsControllingInternal : public virtual TLStripPlaybackControlling {};

class TLKeybandScrubberControlling {
public:
    virtual ~TLKeybandScrubberControlling() = default;

    virtual bool canBeginKeybandScrubbing() const = 0;
    virtual void beginKeybandScrubbing() = 0;
    virtual void endKeybandScrubbing() = 0;
};

class TLKeybandTrackControlling : public virtual TLStripTrackControlling {
public:
    virtual void generateKeybandThumbnailsForTimes(std::vector<double> times, DWSize size, TLThumbnailRequestType type,
                                                   TLKeybandThumbnailCompletion completion) = 0;
    virtual void generateKeybandAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) = 0;
    virtual void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestTypeLegacy(TLThumbnailRequestType type) = 0;
};

class TLKeybandMediaSelectionControlling {
public:
    virtual ~TLKeybandMediaSelectionControlling() = default;

    virtual TLKeybandMediaSelectionOptions audioKeybandMediaSelectionOptions() const = 0;
    virtual TLKeybandOption currentAudioKeybandMediaSelectionOption() const = 0;
    virtual void setCurrentAudioKeybandMediaSelectionOption(const TLKeybandOption& option) = 0;
    virtual TLKeybandMediaSelectionOptions legibleKeybandMediaSelectionOptions() const = 0;
    virtual TLKeybandOption currentLegibleKeybandMediaSelectionOption() const = 0;
    virtual void setCurrentLegibleKeybandMediaSelectionOption(const TLKeybandOption& option) = 0;

    bool hasAudioKeybandMediaSelectionOptions() const { return audioKeybandMediaSelectionOptions().size() > 1; }
    bool hasLegibleKeybandMediaSelectionOptions() const { return !legibleKeybandMediaSelectionOptions().empty(); }
    bool hasKeybandMediaSelectionOptions() const {
        return hasAudioKeybandMediaSelectionOptions() || hasLegibleKeybandMediaSelectionOptions();
    }
};

/// All that the Keyband controls ask of a model.
class TLKeybandModel : public virtual TLTimeControlling,
                       public TLKeybandPlaybackControlsControllingInternal,
                       public TLKeybandScrubberControlling,
                       public TLKeybandTrackControlling,
                       public TLKeybandMediaSelectionControlling {};
