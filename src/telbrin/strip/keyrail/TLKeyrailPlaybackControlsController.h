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
    void setExternalKeyrailPlaybackControlsController(const std::shared_ptr<Host>& host) {
        setHostModel(TLKeyrailGeneration, host);
    }

    bool allowsPictureInPicturePlayback() const override { return ask(&Host::allowsPictureInPicturePlayback); }
    bool isPictureInPictureActive() const override { return ask(&Host::isPictureInPictureActive); }
    void setPictureInPictureActive(bool active) { ask(&Host::setPictureInPictureActive, active); }
    bool canTogglePictureInPicture() const override { return ask(&Host::canTogglePictureInPicture); }
    void togglePictureInPicture() override { ask(&Host::togglePictureInPicture); }

    bool canBeginKeyrailScrubbing() const override { return ask(&Host::canBeginKeyrailScrubbing); }
    void beginKeyrailScrubbing() override { ask(&Host::beginKeyrailScrubbing); }
    void endKeyrailScrubbing() override { ask(&Host::endKeyrailScrubbing); }

    /// A host that can make no previews leaves the handler uncalled.
    void generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                           TLThumbnailRequestType type, TLThumbnailHandler handler) override;
    void generateKeyrailAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) override;
    void cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType type) override;

    TLKeyrailMediaSelectionOptions audioKeyrailMediaSelectionOptions() const override {
        return ask(&Host::audioKeyrailMediaSelectionOptions);
    }
    TLKeyrailOption currentAudioKeyrailMediaSelectionOption() const override {
        return ask(&Host::currentAudioKeyrailMediaSelectionOption);
    }
    void setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption& option) override {
        ask(&Host::setCurrentAudioKeyrailMediaSelectionOption, option);
    }
    TLKeyrailMediaSelectionOptions legibleKeyrailMediaSelectionOptions() const override {
        return ask(&Host::legibleKeyrailMediaSelectionOptions);
    }
    TLKeyrailOption currentLegibleKeyrailMediaSelectionOption() const override {
        return ask(&Host::currentLegibleKeyrailMediaSelectionOption);
    }
    void setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption& option) override {
        ask(&Host::setCurrentLegibleKeyrailMediaSelectionOption, option);
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
    /// Null when the host names no file.
    std::shared_ptr<TLURLAsset> makeAsset() const;

    TLStripGenerators _generators;
};
