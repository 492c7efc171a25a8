/*
 * Presents a host's playback object as the model that the Keyrail controls use. Questions go
 * through answer, with a value to fall back on, and commands go through tell; both name the member
 * concerned. Playback state and options are asked of the host when needed and not stored here.
 * What the adapter does own is its generators, for hosts that name a file.
 */
#pragma once

#include "telbrin/playback/TLStripGenerators.h"
#include "telbrin/strip/shared/TLStripPlaybackAdapter.h"

class TLURLAsset;

/// The adapter between a host's own playback object and the Keyrail controls. Where that object names a file, the
/// adapter makes the thumbnails and the waveform itself.
class TLKeyrailPlaybackControlsController : public TLStripPlaybackAdapter, public TLKeyrailModel {
    PN_OBJECT(TLKeyrailPlaybackControlsController, TLStripPlaybackAdapter);

public:
    using Host = TLKeyrailPlaybackControlsControlling;

    /// What the controls work with: a `TLPlayerController` itself, a new adapter for anything else, null for null.
    static std::shared_ptr<TLKeyrailModel> modelFor(const std::shared_ptr<Host>& host);

    /// Held weakly.
    std::shared_ptr<Host> externalKeyrailPlaybackControlsController() const { return hostModel<Host>(); }
    // Passes the same generation that declareKeys takes its names from; the two have to stay in
    // step.
    void setExternalKeyrailPlaybackControlsController(const std::shared_ptr<Host>& host) {
        setHostModel(TLKeyrailGeneration, host);
    }

    // False without an answer, so Picture in Picture has to be allowed by the host.
    bool allowsPictureInPicturePlayback() const override {
        return answer(Member::AllowsPictureInPicturePlayback, false, &Host::allowsPictureInPicturePlayback);
    }
    bool isPictureInPictureActive() const override {
        return answer(Member::IsPictureInPictureActive, false, &Host::isPictureInPictureActive);
    }
    // Not an override: it is the setter of the "pictureInPictureActive" key, and passes the value
    // on without storing it. The getter asks the host again.
    void setPictureInPictureActive(bool active) {
        tell(Member::SetPictureInPictureActive, &Host::setPictureInPictureActive, active);
    }
    bool canTogglePictureInPicture() const override {
        return answer(Member::CanTogglePictureInPicture, false, &Host::canTogglePictureInPicture);
    }
    void togglePictureInPicture() override { tell(Member::TogglePictureInPicture, &Host::togglePictureInPicture); }

    /// A host's object that does not say lets every touch scrub.
    bool canBeginKeyrailScrubbing() const override {
        return answer(Member::CanBeginScrubbing, true, &Host::canBeginKeyrailScrubbing);
    }
    // Passed on as it comes: nothing here counts or pairs begin and end.
    void beginKeyrailScrubbing() override { tell(Member::BeginScrubbing, &Host::beginKeyrailScrubbing); }
    void endKeyrailScrubbing() override { tell(Member::EndScrubbing, &Host::endKeyrailScrubbing); }

    /// A host that can make no previews leaves the handler uncalled.
    void generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                           TLThumbnailRequestType type, TLThumbnailHandler handler) override;
    void generateKeyrailAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override;
    // Cancels the adapter's own work of this type and tells the host to cancel as well.
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType type) override;

    // The fallback is an empty list, so callers can loop over the result without a check.
    TLKeyrailMediaSelectionOptions audioKeyrailMediaSelectionOptions() const override {
        return answer(Member::AudioMediaSelectionOptions, TLKeyrailMediaSelectionOptions(),
                      &Host::audioKeyrailMediaSelectionOptions);
    }
    TLKeyrailOption currentAudioKeyrailMediaSelectionOption() const override {
        return answer(Member::CurrentAudioMediaSelectionOption, TLKeyrailOption(),
                      &Host::currentAudioKeyrailMediaSelectionOption);
    }
    // The option goes to the host and is not kept here; what is current is whatever the host says
    // afterwards.
    void setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption& option) override {
        tell(Member::SetCurrentAudioMediaSelectionOption, &Host::setCurrentAudioKeyrailMediaSelectionOption, option);
    }
    TLKeyrailMediaSelectionOptions legibleKeyrailMediaSelectionOptions() const override {
        return answer(Member::LegibleMediaSelectionOptions, TLKeyrailMediaSelectionOptions(),
                      &Host::legibleKeyrailMediaSelectionOptions);
    }
    // Null when the host does not answer; the media selection button does not treat that as Off.
    TLKeyrailOption currentLegibleKeyrailMediaSelectionOption() const override {
        return answer(Member::CurrentLegibleMediaSelectionOption, TLKeyrailOption(),
                      &Host::currentLegibleKeyrailMediaSelectionOption);
    }
    void setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption& option) override {
        tell(Member::SetCurrentLegibleMediaSelectionOption, &Host::setCurrentLegibleKeyrailMediaSelectionOption,
             option);
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
    /// Null when the host names no file.
    std::shared_ptr<TLURLAsset> makeAsset() const;

    // Put to work when the host names a file; a cancel reaches it in either case.
    TLStripGenerators _generators;
};
