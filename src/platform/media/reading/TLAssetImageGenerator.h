#pragma once

#include "platform/media/assets/TLAsset.h"
#include "platform/runtime/PNQueue.h"

class DWImage;
class TLVideoComposition;

enum class TLAssetImageGeneratorResult { Succeeded = 0, Failed = 1, Cancelled = 2 };

/// Makes still images of an asset's video. Any thread; a request uses the settings of the moment it was made.
class TLAssetImageGenerator : public PNObject {
    PN_OBJECT(TLAssetImageGenerator, PNObject);

public:
    /// The outcome for one time. Where the video has no picture, the error is `TLMediaErrorCode::NoImageAtTime`.
    struct Outcome {
        KNTime requestedTime;
        std::shared_ptr<DWImage> image;
        /// Invalid without an image.
        KNTime actualTime;
        TLAssetImageGeneratorResult result = TLAssetImageGeneratorResult::Failed;
        std::shared_ptr<PNError> error;
    };
    using Handler = std::function<void(const Outcome&)>;

    explicit TLAssetImageGenerator(std::shared_ptr<TLAsset> asset);
    /// Cancels what is outstanding.
    ~TLAssetImageGenerator() override;

    const std::shared_ptr<TLAsset>& asset() const { return _asset; }

    /// Off at first.
    void setAppliesPreferredTrackTransform(bool applies);
    /// Images shrink to fit, keeping their shape. A side that is not positive sets no limit.
    void setMaximumSize(DWSize size);
    /// Infinite at first. A key frame within the tolerance is used, since it is cheap; else the exact frame.
    void setRequestedTimeToleranceBefore(const KNTime& tolerance);
    void setRequestedTimeToleranceAfter(const KNTime& tolerance);
    void setVideoComposition(std::shared_ptr<TLVideoComposition> composition);

    /// Reads and decodes on the calling thread.
    Outcome copyImageAtTime(const KNTime& time);

    /// Calls `handler` exactly once for each time, in their order, on a queue of the generator. No key frame
    /// stands in for two neighbours, so that a row of images shows the video's progress even where key frames are rare.
    void generateImagesAsynchronouslyForTimes(std::vector<KNTime> times, Handler handler);
    /// The outstanding times end as cancelled. Later requests are served as usual.
    void cancelAllImageGeneration();

private:
    class Request;

    struct Settings {
        bool appliesPreferredTrackTransform = false;
        DWSize maximumSize;
        KNTime toleranceBefore = KNTime::positiveInfinity();
        KNTime toleranceAfter = KNTime::positiveInfinity();
        std::shared_ptr<TLVideoComposition> videoComposition;
    };

    std::shared_ptr<Request> makeRequest();

    const std::shared_ptr<TLAsset> _asset;
    const PNQueue _queue;
    /// Guards the two below.
    std::mutex _mutex;
    Settings _settings;
    /// Shared by the requests made since the last cancellation.
    std::shared_ptr<Interrupter> _interrupter;
};
