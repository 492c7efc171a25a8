#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNOptionSet.h"
#include "platform/runtime/PNURL.h"
#include "telbrin/playback/TLStripMediaSelectionOption.h"
#include "telbrin/playback/TLTimeControlling.h"
#include "telbrin/previews/TLThumbnail.h"
#include "telbrin/previews/TLWaveformGenerator.h"

class PNError;

using TLKeybandThumbnailCompletion = std::function<void(const TLThumbnails&, const std::shared_ptr<PNError>&)>;

/// The optional members of a host's playback object. Scrubbing, previews and media selection stand for the members
/// of the generation that the object serves: `beginKeyrailScrubbing` or `beginKeybandScrubbing`, and so on.
enum class TLStripHostMember : std::uint32_t {
    None = 0,
    IsPlaying = 1u << 0,
    SetPlaying = 1u << 1,
    CanTogglePlayback = 1u << 2,
    TogglePlayback = 1u << 3,
    SeekableTimeRanges = 1u << 4,
    AssetURL = 1u << 5,
    CancelThumbnailAndAudioAmplitudeSampleGeneration = 1u << 6,
    ControlsViewWillAppear = 1u << 7,
    ControlsViewDidDisappear = 1u << 8,
    AllowsPictureInPicturePlayback = 1u << 9,
    IsPictureInPictureActive = 1u << 10,
    SetPictureInPictureActive = 1u << 11,
    CanTogglePictureInPicture = 1u << 12,
    TogglePictureInPicture = 1u << 13,
    CanBeginScrubbing = 1u << 14,
    BeginScrubbing = 1u << 15,
    EndScrubbing = 1u << 16,
    GenerateThumbnails = 1u << 17,
    GenerateAudioAmplitudeSamples = 1u << 18,
    AudioMediaSelectionOptions = 1u << 19,
    CurrentAudioMediaSelectionOption = 1u << 20,
    SetCurrentAudioMediaSelectionOption = 1u << 21,
    LegibleMediaSelectionOptions = 1u << 22,
    CurrentLegibleMediaSelectionOption = 1u << 23,
    SetCurrentLegibleMediaSelectionOption = 1u << 24,
};
PN_OPTION_SET(TLStripHostMember);

/// What a host's own playback object answers, to drive the control strip of either generation. Times are seconds,
/// and NaN is no value. Main thread.
///
/// The object is a `PNObject`, and declares an observable key for each getter whose value changes. A member that has
/// a body is optional: the strip calls it only when `optionalMembers` names it, and otherwise answers by itself as
/// that body does. The strip holds the object weakly; once it has gone, a member that it had answers false, zero or
/// empty, and one that it lacked still gets the strip's own answer.
class TLStripHostModel {
public:
    virtual ~TLStripHostModel() = default;

    /// Asked when the object is handed to the strip, and for the appearance calls at each call.
    virtual TLStripHostMember optionalMembers() const = 0;

    virtual void seekToTime(double time, double toleranceBefore, double toleranceAfter) = 0;
    virtual bool isSeeking() const = 0;
    virtual double seekToTime() const = 0;
    /// Infinite for a live stream.
    virtual double contentDuration() const = 0;
    virtual std::optional<TLValueTiming> timing() const = 0;
    virtual bool hasEnabledAudio() const = 0;
    virtual bool hasEnabledVideo() const = 0;

    virtual bool isPlaying() const { return false; }
    virtual void setPlaying(bool) {}
    virtual bool canTogglePlayback() const { return false; }
    virtual void togglePlayback() {}
    virtual std::vector<KNTimeRange> seekableTimeRanges() const {
        return {{KNTime::zero(), KNTime::fromSeconds(contentDuration())}};
    }
    /// A local file from which the strip may take thumbnails and a waveform itself.
    virtual PNURL assetURL() const { return {}; }
    virtual void cancelThumbnailAndAudioAmplitudeSampleGeneration() {}
    virtual void controlsViewWillAppear() {}
    virtual void controlsViewDidDisappear() {}
};

/// A host's model for the Keyrail controls.
class TLKeyrailPlaybackControlsControlling : public virtual TLStripHostModel {
public:
    virtual bool allowsPictureInPicturePlayback() const { return false; }
    virtual bool isPictureInPictureActive() const { return false; }
    virtual void setPictureInPictureActive(bool) {}
    virtual bool canTogglePictureInPicture() const { return false; }
    virtual void togglePictureInPicture() {}

    virtual bool canBeginKeyrailScrubbing() const { return true; }
    virtual void beginKeyrailScrubbing() {}
    virtual void endKeyrailScrubbing() {}

    virtual void generateKeyrailThumbnailsForTimes(std::vector<double> /*times*/, double /*tolerance*/, DWSize,
                                                   TLThumbnailHandler) {}
    virtual void generateKeyrailAudioAmplitudeSamples(std::int64_t /*count*/, TLAmplitudeSamplesHandler) {}

    virtual TLKeyrailMediaSelectionOptions audioKeyrailMediaSelectionOptions() const { return {}; }
    virtual TLKeyrailOption currentAudioKeyrailMediaSelectionOption() const { return nullptr; }
    virtual void setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption&) {}
    virtual TLKeyrailMediaSelectionOptions legibleKeyrailMediaSelectionOptions() const { return {}; }
    virtual TLKeyrailOption currentLegibleKeyrailMediaSelectionOption() const { return nullptr; }
    virtual void setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption&) {}
};

/// A host's model for the Keyband controls.
class TLKeybandPlaybackControlsControlling : public virtual TLStripHostModel {
public:
    virtual bool canBeginKeybandScrubbing() const { return true; }
    virtual void beginKeybandScrubbing() {}
    virtual void endKeybandScrubbing() {}

    virtual void generateKeybandThumbnailsForTimes(std::vector<double> /*times*/, DWSize,
                                                   TLKeybandThumbnailCompletion) {}
    virtual void generateKeybandAudioAmplitudeSamples(std::int64_t /*count*/, TLAmplitudeSamplesHandler) {}

    virtual TLKeybandMediaSelectionOptions audioKeybandMediaSelectionOptions() const { return {}; }
    virtual TLKeybandOption currentAudioKeybandMediaSelectionOption() const { return nullptr; }
    virtual void setCurrentAudioKeybandMediaSelectionOption(const TLKeybandOption&) {}
    virtual TLKeybandMediaSelectionOptions legibleKeybandMediaSelectionOptions() const { return {}; }
    virtual TLKeybandOption currentLegibleKeybandMediaSelectionOption() const { return nullptr; }
    virtual void setCurrentLegibleKeybandMediaSelectionOption(const TLKeybandOption&) {}
};
