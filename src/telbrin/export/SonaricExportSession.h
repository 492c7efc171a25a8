#pragma once

#include "platform/media/export/TLAssetExportSession.h"
#include "platform/runtime/PNTimer.h"
#include "telbrin/export/TLExportSessionHelper.h"

/// Exports an asset to a movie file with a preset of its own choice: an unchanged copy where the content allows it.
///
/// It starts when it is made, and lives until it has reported its end. Only the choice of the preset and the export
/// itself run in the background; all of its state belongs to the main thread.
class SonaricExportSession : public PNObject, public TLExportSessionHelper {
    PN_OBJECT(SonaricExportSession, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// A time range that is invalid, empty or indefinite stands for the whole asset.
    SonaricExportSession(std::shared_ptr<TLAsset> asset, std::shared_ptr<TLVideoComposition> videoComposition,
                         std::shared_ptr<TLAudioMix> audioMix, const KNTimeRange& exportTimeRange,
                         std::weak_ptr<TLExportSessionHelperDelegate> sessionDelegate, PNURL outputURL);

    /// Takes effect in a later pass of the run loop. Nothing happens when the export has ended by then.
    void cancel() override;

    /// Waits for the media, so not for the main thread. The composition may be null.
    static std::string_view exportPresetForAsset(TLAsset& asset, const TLVideoComposition* videoComposition);

protected:
    void didConstruct() override;

private:
    void createExportSession(std::string_view presetIdentifier);
    void updateProgress();
    void end(TLAssetExportSessionStatus status);

    const std::shared_ptr<TLAsset> _sourceAsset;
    const TLAssetExportSession::Settings _settings;
    const std::weak_ptr<TLExportSessionHelperDelegate> _delegate;
    /// Null until the preset has been chosen.
    std::shared_ptr<TLAssetExportSession> _tlSession;
    PNTimer _exportProgressTimer;
    bool _hasEnded = false;
};
