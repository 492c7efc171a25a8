#pragma once

#include "telbrin/strip/shared/TLStripPlaybackAdapter.h"

/// The adapter between a host's own playback object and the Keyband controls. It has no previews to offer: requests
/// for them go nowhere and never complete.
class TLKeybandPlaybackControlsController : public TLStripPlaybackAdapter, public TLKeybandModel {
    PN_OBJECT(TLKeybandPlaybackControlsController, TLStripPlaybackAdapter);

public:
    using Host = TLKeybandPlaybackControlsControlling;

    /// What the controls work with: a `TLPlayerController` itself, a new adapter for anything else, null for null.
    static std::shared_ptr<TLKeybandModel> modelFor(const std::shared_ptr<Host>& host);

    /// Held weakly.
    std::shared_ptr<Host> externalKeybandPlaybackControlsController() const { return hostModel<Host>(); }
    void setExternalKeybandPlaybackControlsController(const std::shared_ptr<Host>& host) {
        setHostModel(TLKeybandGeneration, host);
    }

    /// Notifies by itself, besides passing on the host's notification.
    void setPlaying(bool playing) override;

    /// A host's object that does not say lets every touch scrub.
    bool canBeginKeybandScrubbing() const override {
        return answer(Member::CanBeginScrubbing, true, &Host::canBeginKeybandScrubbing);
    }
    void beginKeybandScrubbing() override { tell(Member::BeginScrubbing, &Host::beginKeybandScrubbing); }
    void endKeybandScrubbing() override { tell(Member::EndScrubbing, &Host::endKeybandScrubbing); }

    void generateKeybandThumbnailsForTimes(std::vector<double>, DWSize, TLThumbnailRequestType,
                                           TLKeybandThumbnailCompletion) override {}
    void generateKeybandAudioAmplitudeSamples(std::int64_t, TLAmplitudeSamplesHandler) override {}
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestTypeLegacy(TLThumbnailRequestType) override {
        tell(Member::CancelThumbnailAndAudioAmplitudeSampleGeneration,
             &Host::cancelThumbnailAndAudioAmplitudeSampleGeneration);
    }

    TLKeybandMediaSelectionOptions audioKeybandMediaSelectionOptions() const override {
        return answer(Member::AudioMediaSelectionOptions, TLKeybandMediaSelectionOptions(),
                      &Host::audioKeybandMediaSelectionOptions);
    }
    TLKeybandOption currentAudioKeybandMediaSelectionOption() const override {
        return answer(Member::CurrentAudioMediaSelectionOption, TLKeybandOption(),
                      &Host::currentAudioKeybandMediaSelectionOption);
    }
    void setCurrentAudioKeybandMediaSelectionOption(const TLKeybandOption& option) override {
        tell(Member::SetCurrentAudioMediaSelectionOption, &Host::setCurrentAudioKeybandMediaSelectionOption, option);
    }
    TLKeybandMediaSelectionOptions legibleKeybandMediaSelectionOptions() const override {
        return answer(Member::LegibleMediaSelectionOptions, TLKeybandMediaSelectionOptions(),
                      &Host::legibleKeybandMediaSelectionOptions);
    }
    TLKeybandOption currentLegibleKeybandMediaSelectionOption() const override {
        return answer(Member::CurrentLegibleMediaSelectionOption, TLKeybandOption(),
                      &Host::currentLegibleKeybandMediaSelectionOption);
    }
    void setCurrentLegibleKeybandMediaSelectionOption(const TLKeybandOption& option) override {
        tell(Member::SetCurrentLegibleMediaSelectionOption, &Host::setCurrentLegibleKeybandMediaSelectionOption,
             option);
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
};
