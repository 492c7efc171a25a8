#pragma once

#include "platform/media/assets/TLAsset.h"
#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNURL.h"

class TLAudioMix;
class TLVideoComposition;

/// Copies the tracks as they are. Only one that a movie file cannot hold, or that the video composition or the audio
/// mix changes, is encoded again.
inline constexpr std::string_view TLAssetExportPresetPassthrough = "TLAssetExportPresetPassthrough";
// These encode upright H.264 and AAC. The picture shrinks to fit the size, lying or standing, and never grows.
inline constexpr std::string_view TLAssetExportPreset1280x720 = "TLAssetExportPreset1280x720";
inline constexpr std::string_view TLAssetExportPreset1920x1080 = "TLAssetExportPreset1920x1080";
inline constexpr std::string_view TLAssetExportPreset3840x2160 = "TLAssetExportPreset3840x2160";
inline constexpr std::string_view TLAssetExportPresetHighestQuality = "TLAssetExportPresetHighestQuality";

enum class TLAssetExportSessionStatus { Unknown = 0, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

/// Writes an asset, or a part of it, to a MOV file: the video that plays by default, every audio track, the chapters
/// and, where they can be copied, the subtitles.
///
/// The file is written beside the output and takes its name only when it is complete, so that an export which fails
/// or is cancelled changes nothing. One whose output is among its own sources fails. A session runs once. Any thread.
class TLAssetExportSession : public PNObject {
    PN_OBJECT(TLAssetExportSession, PNObject);

public:
    struct Settings {
        PNURL outputURL;
        /// The invalid range takes everything. A range need not start at a key frame, whatever the preset.
        KNTimeRange timeRange;
        std::shared_ptr<TLVideoComposition> videoComposition;
        std::shared_ptr<TLAudioMix> audioMix;
    };

    /// Raises `PNInvalidArgumentException` without an asset, and for an unknown preset.
    TLAssetExportSession(std::shared_ptr<TLAsset> asset, std::string_view presetName, Settings settings);

    /// Whether the picture and the sound can be copied as they are. Waits for the media.
    static bool isPassthroughCompatibleWithAsset(TLAsset& asset);

    /// `completion` is called once, on a global queue, however the export ends. The session lives until then.
    void exportAsynchronouslyWithCompletionHandler(std::function<void()> completion);
    /// Has no effect once the file is complete.
    void cancelExport();

    TLAssetExportSessionStatus status() const { return _status; }
    /// From 0 to 1.
    float progress() const { return _progress; }
    /// Null unless the status is `Failed`.
    std::shared_ptr<PNError> error() const { return _error.load(); }

private:
    void run();

    const std::shared_ptr<TLAsset> _asset;
    const std::string _presetName;
    const Settings _settings;
    const std::shared_ptr<Interrupter> _interrupter;
    std::atomic<TLAssetExportSessionStatus> _status = TLAssetExportSessionStatus::Unknown;
    std::atomic<float> _progress = 0;
    PNAtomic<std::shared_ptr<PNError>> _error;
};
