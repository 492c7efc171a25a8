/*
 * Runs an export on a global queue and publishes its outcome through atomics that other threads
 * may read. Starting claims the session, `run` blocks in an `Exporter` that updates `_progress`,
 * and the final status is set before the completion is called. A cancellation gets in only through
 * the interrupter, which session and exporter share.
 */
#include "platform/media/export/TLAssetExportSession.h"

#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/export/private/CopiedTrack.h"
#include "platform/media/export/private/Exporter.h"
#include "platform/media/private/FreedMemory.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"

namespace {

// Fields left out keep the defaults of `ExportPreset`, so passthrough and the highest quality set
// no limit to the size. Passthrough has a quality for tracks that must be encoded after all.
std::optional<ExportPreset> presetNamed(std::string_view name) {
    if (name == TLAssetExportPresetPassthrough)
        return ExportPreset{.copies = true, .quality = 18};
    if (name == TLAssetExportPreset1280x720)
        return ExportPreset{.longSide = 1280, .shortSide = 720};
    if (name == TLAssetExportPreset1920x1080)
        return ExportPreset{.longSide = 1920, .shortSide = 1080};
    if (name == TLAssetExportPreset3840x2160)
        return ExportPreset{.longSide = 3840, .shortSide = 2160};
    if (name == TLAssetExportPresetHighestQuality)
        return ExportPreset{.quality = 18};
    return std::nullopt;
}

} // namespace

TLAssetExportSession::TLAssetExportSession(std::shared_ptr<TLAsset> asset, std::string_view presetName,
                                           Settings settings)
    : _asset(std::move(asset)), _presetName(presetName), _settings(std::move(settings)),
      _interrupter(std::make_shared<Interrupter>()) {
    // `run` relies on this check when it dereferences the preset.
    if (!_asset || !presetNamed(presetName))
        throw PNInvalidArgumentException("An export needs an asset and one of the known presets.");
}

bool TLAssetExportSession::isPassthroughCompatibleWithAsset(TLAsset& asset) {
    const auto demuxer = Demuxer::open(asset, std::make_shared<Interrupter>()).demuxer;
    if (!demuxer || !CopiedTrack::canCopyFrom(asset, demuxer->info()))
        return false;
    const auto video = demuxer->info().defaultStream(AVMEDIA_TYPE_VIDEO);
    const auto audio = demuxer->info().defaultStream(AVMEDIA_TYPE_AUDIO);
    // A missing stream is no obstacle: without sound, only the picture has to be copyable.
    return (!video || CopiedTrack::canCopy(*video)) && (!audio || CopiedTrack::canCopy(*audio));
}

void TLAssetExportSession::exportAsynchronouslyWithCompletionHandler(std::function<void()> completion) {
    auto unused = TLAssetExportSessionStatus::Unknown;
    // The exchange lets just one of several simultaneous callers through. Nothing sets the status
    // back to `Unknown`, so a finished session is refused too.
    if (!PNAssert(_status.compare_exchange_strong(unused, TLAssetExportSessionStatus::Exporting),
                  "An export session runs only once."))
        return;
    PNQueue::global().async([self = PNRetain(this), completion = std::move(completion)] {
        self->run();
        completion();
    });
}

void TLAssetExportSession::run() {
    auto error = Exporter(*_asset, *presetNamed(_presetName), _settings, _interrupter, _progress).run();
    // The encoders' threads have freed a good deal by now.
    releaseFreedMemory();
    // An error after an interruption counts as cancelled, whatever it says, and is dropped.
    if (!error) {
        _progress = 1;
        _status = TLAssetExportSessionStatus::Completed;
    } else if (_interrupter->isInterrupted())
        _status = TLAssetExportSessionStatus::Cancelled;
    else {
        // Stored before the status, so that whoever reads `Failed` finds the error.
        _error = std::move(error);
        _status = TLAssetExportSessionStatus::Failed;
    }
}

void TLAssetExportSession::cancelExport() {
    _interrupter->interrupt();
}
