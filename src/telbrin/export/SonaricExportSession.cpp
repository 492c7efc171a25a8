/*
 * Exports an asset, copying its media as they are where possible and encoding them to a preset
 * size otherwise. The preset is chosen on a background queue; the export session is then created
 * on the main queue, where the state that changes is also kept. The delegate hears of the start,
 * of progress once a second, and of a single ending, whether by success, failure or cancelling.
 */
#include "telbrin/export/SonaricExportSession.h"

#include "platform/media/assets/TLVideoComposition.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>

namespace {

KNTimeRange rangeToExport(const KNTimeRange& range) {
    // An empty or indefinite range stands for the whole asset and is passed on as the invalid
    // range.
    const bool meansEverything = range.isEmpty() || range.start.isIndefinite() || range.duration.isIndefinite();
    return meansEverything ? KNTimeRange::invalid() : range;
}

/// A copy would leave slow motion too fast for most players, and several pictures to a player that shows one.
bool hasPlainVideo(const TLAsset& asset) {
    // A track at 60 frames a second passes; one at 90 or more does not, even if it is disabled.
    constexpr double slowMotionFrameRate = 90;
    const TLAssetTracks tracks = asset.tracksWithMediaType(TLMediaTypeVideo);
    return std::ranges::count_if(tracks, &TLAssetTrack::isEnabled) <= 1 &&
           std::ranges::none_of(tracks,
                                [](const auto& track) { return track->nominalFrameRate() >= slowMotionFrameRate; });
}

// A copied track has one transform for its whole length, so a composition that changes it has to
// be rendered. Comparing neighbours is enough, and a composition without layers passes.
bool hasOneTransform(const TLVideoComposition& composition) {
    const DWAffineTransform* previous = nullptr;
    for (const TLVideoCompositionInstruction& instruction : composition.instructions()) {
        for (const TLVideoCompositionLayerInstruction& layer : instruction.layerInstructions) {
            if (previous && *previous != layer.startTransform)
                return false;
            previous = &layer.startTransform;
        }
    }
    return true;
}

} // namespace

SonaricExportSession::SonaricExportSession(std::shared_ptr<TLAsset> asset,
                                           std::shared_ptr<TLVideoComposition> videoComposition,
                                           std::shared_ptr<TLAudioMix> audioMix, const KNTimeRange& exportTimeRange,
                                           std::weak_ptr<TLExportSessionHelperDelegate> sessionDelegate,
                                           PNURL outputURL)
    : _sourceAsset(std::move(asset)),
      _settings{std::move(outputURL), rangeToExport(exportTimeRange), std::move(videoComposition), std::move(audioMix)},
      _delegate(std::move(sessionDelegate)) {}

void SonaricExportSession::didConstruct() {
    Base::didConstruct();
    // Works off the main queue because examining tracks can take time. It reads only what the
    // constructor stored, and the retained self lasts until the second block has run.
    PNQueue::global().async([this, self = PNRetain(this)] {
        const auto preset = _sourceAsset ? exportPresetForAsset(*_sourceAsset, _settings.videoComposition.get()) : "";
        PNQueue::main().async([self, preset] { self->createExportSession(preset); });
    });
}

std::string_view SonaricExportSession::exportPresetForAsset(TLAsset& asset, const TLVideoComposition* composition) {
    if (hasPlainVideo(asset) && (!composition || hasOneTransform(*composition)) &&
        TLAssetExportSession::isPassthroughCompatibleWithAsset(asset))
        return TLAssetExportPresetPassthrough;

    // Both orientations count, so 720 x 1280 takes the 1280x720 preset. Other sizes, and the empty
    // one used without a composition, end up with 1920x1080.
    const DWSize size = composition ? composition->renderSize() : DWSize();
    if (size == DWSize{1280, 720} || size == DWSize{720, 1280})
        return TLAssetExportPreset1280x720;
    if (size == DWSize{3840, 2160} || size == DWSize{2160, 3840})
        return TLAssetExportPreset3840x2160;
    return TLAssetExportPreset1920x1080;
}

void SonaricExportSession::createExportSession(std::string_view presetIdentifier) {
    // A cancel() that ran while the preset was being chosen has already reported the ending.
    if (_hasEnded)
        return;
    if (!_sourceAsset || _settings.outputURL.isEmpty())
        return end(TLAssetExportSessionStatus::Failed);

    _tlSession = PNMake<TLAssetExportSession>(_sourceAsset, presetIdentifier, _settings);
    // The handler may run on another queue, so it hops to the main one. That also keeps the ending
    // from overtaking the start call below, as this block still occupies the main queue.
    _tlSession->exportAsynchronouslyWithCompletionHandler(
        [self = PNRetain(this)] { PNQueue::main().async([self] { self->end(self->_tlSession->status()); }); });
    // The common mode keeps progress coming while a menu or a drag is being tracked.
    _exportProgressTimer = PNTimer::every(1.0, ifAlive([this] { updateProgress(); }), PNRunLoopMode::Common);
    if (const auto delegate = _delegate.lock())
        delegate->exportSessionDidStart();
}

void SonaricExportSession::updateProgress() {
    if (const auto delegate = _delegate.lock())
        delegate->exportSessionDidReachPercentProgress(_tlSession->progress());
}

void SonaricExportSession::cancel() {
    PNQueue::main().async([this, self = PNRetain(this)] {
        // A running export is only asked to stop. Its completion handler reports how it ended,
        // which can still be success if it finished first.
        if (_tlSession)
            _tlSession->cancelExport();
        else
            end(TLAssetExportSessionStatus::Cancelled);
    });
}

void SonaricExportSession::end(TLAssetExportSessionStatus status) {
    _exportProgressTimer.invalidate();
    const auto delegate = _delegate.lock();
    // The flag is set even when the delegate is gone, since the exchange comes first. Later
    // endings then return here, so the first one wins.
    if (std::exchange(_hasEnded, true) || !delegate)
        return;
    if (status == TLAssetExportSessionStatus::Completed)
        delegate->exportSessionDidSucceed();
    else if (status == TLAssetExportSessionStatus::Cancelled)
        delegate->exportSessionDidCancel();
    else
        delegate->exportSessionDidFailWithError(_tlSession ? _tlSession->error() : nullptr);
}
