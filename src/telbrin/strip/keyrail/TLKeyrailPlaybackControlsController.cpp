/*
 * Serves the Keyrail controls from a host's playback object. Its keys are registered mostly under
 * the names of the Keyrail generation, with the Picture in Picture ones spelled out. Previews take
 * one of two ways, chosen anew on each request: if the host names an asset URL, the adapter's own
 * generators work from that asset, else the request goes to the host. Cancelling goes both ways.
 */
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsController.h"

#include "platform/media/assets/TLURLAsset.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/previews/TLThumbnailGenerator.h"

void TLKeyrailPlaybackControlsController::declareKeys(PNKeys<Self>& keys) {
    const TLStripGeneration& names = TLKeyrailGeneration;
    keys.add(names.externalModelKey, &Self::externalKeyrailPlaybackControlsController,
             &Self::setExternalKeyrailPlaybackControlsController);
    keys.add(names.canBeginScrubbingKey, &Self::canBeginKeyrailScrubbing);
    keys.add(names.hasMediaSelectionOptionsKey, &Self::hasKeyrailMediaSelectionOptions);
    keys.add(names.audio.hasOptions, &Self::hasAudioKeyrailMediaSelectionOptions);
    keys.add(names.audio.options, &Self::audioKeyrailMediaSelectionOptions);
    keys.add(names.audio.currentOption, &Self::currentAudioKeyrailMediaSelectionOption,
             &Self::setCurrentAudioKeyrailMediaSelectionOption);
    keys.add(names.legible.hasOptions, &Self::hasLegibleKeyrailMediaSelectionOptions);
    keys.add(names.legible.options, &Self::legibleKeyrailMediaSelectionOptions);
    keys.add(names.legible.currentOption, &Self::currentLegibleKeyrailMediaSelectionOption,
             &Self::setCurrentLegibleKeyrailMediaSelectionOption);

    keys.add("allowsPictureInPicturePlayback", &Self::allowsPictureInPicturePlayback);
    keys.add("pictureInPictureActive", &Self::isPictureInPictureActive, &Self::setPictureInPictureActive);
    keys.add("canTogglePictureInPicture", &Self::canTogglePictureInPicture);
    keys.action("togglePictureInPicture:", &Self::togglePictureInPicture);

    relayKeys(keys, names, {"allowsPictureInPicturePlayback", "pictureInPictureActive", "canTogglePictureInPicture"});
}

// A player controller already is a model and is returned as it is. A null host gives the null
// result of the cast. Anything else gets an adapter, which holds the host weakly, so the host must
// be kept alive elsewhere.
std::shared_ptr<TLKeyrailModel> TLKeyrailPlaybackControlsController::modelFor(const std::shared_ptr<Host>& host) {
    if (auto controller = std::dynamic_pointer_cast<TLPlayerController>(host); controller || !host)
        return controller;
    auto adapter = PNMake<Self>();
    adapter->setExternalKeyrailPlaybackControlsController(host);
    return adapter;
}

std::shared_ptr<TLURLAsset> TLKeyrailPlaybackControlsController::makeAsset() const {
    // An empty URL is the fallback when the host gives none, and turns into a null asset.
    const PNURL url = answer(Member::AssetURL, PNURL(), &Host::assetURL);
    return url == PNURL() ? nullptr : PNMake<TLURLAsset>(url);
}

void TLKeyrailPlaybackControlsController::generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance,
                                                                            DWSize size, TLThumbnailRequestType type,
                                                                            TLThumbnailHandler handler) {
    // The generator gets the whole range from 0 to contentDuration. The host's method takes no
    // type, so a request passed on does not carry it.
    if (const auto asset = makeAsset())
        _generators.thumbnailGenerator().generateThumbnailsForAsset(asset, 0, contentDuration(), std::move(times),
                                                                    tolerance, size, type, std::move(handler));
    else
        tell(Member::GenerateThumbnails, &Host::generateKeyrailThumbnailsForTimes, std::move(times), tolerance, size,
             std::move(handler));
}

void TLKeyrailPlaybackControlsController::generateKeyrailAudioAmplitudeSamples(std::int64_t count,
                                                                               TLAmplitudeSamplesHandler handler) {
    // The URL is asked for again here, so thumbnails and waveform can come from different sides if
    // it changes in between.
    if (const auto asset = makeAsset())
        _generators.waveformGenerator().generateAudioAmplitudeSamplesForAsset(asset, 0, contentDuration(), count,
                                                                              std::move(handler));
    else
        tell(Member::GenerateAudioAmplitudeSamples, &Host::generateKeyrailAudioAmplitudeSamples, count,
             std::move(handler));
}

void TLKeyrailPlaybackControlsController::cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(
    TLThumbnailRequestType type) {
    // Neither side is skipped, as it is not recorded which one served a request. The host is not
    // told the type, so it can't limit the cancelling to it.
    _generators.cancel(type);
    tell(Member::CancelThumbnailAndAudioAmplitudeSampleGeneration,
         &Host::cancelThumbnailAndAudioAmplitudeSampleGeneration);
}
