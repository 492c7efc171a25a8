#pragma once

#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/reading/TLAssetImageGenerator.h"
#include "telbrin/previews/TLThumbnail.h"

/// One call of `TLThumbnailGenerator`: what was asked for, which never changes, and what follows from that. The
/// methods read files, so they belong to workers.
class TLThumbnailGenerationRequest : public PNObject {
    PN_OBJECT(TLThumbnailGenerationRequest, PNObject);

public:
    /// The handler may own objects of the main thread.
    static constexpr bool isDestroyedOnMainThread = true;

    /// Whether the media is a local file that the cache can mark, and cheap enough to decode.
    bool isEligible() const;
    /// Every cached thumbnail once for each time that it serves. `remainingTimes` gets the times that none serves.
    TLThumbnails cachedThumbnails(std::vector<double>& remainingTimes) const;
    /// Black where the video has no picture; null after any other failure.
    std::shared_ptr<TLThumbnail> thumbnailFromOutcome(const TLAssetImageGenerator::Outcome& outcome) const;

    std::shared_ptr<TLURLAsset> asset;
    double startTime = 0;
    double duration = 0;
    std::vector<double> thumbnailTimes;
    double tolerance = 0;
    DWSize size;
    TLThumbnailRequestType requestType = TLThumbnailRequestType::Scrubber;
    TLThumbnailHandler thumbnailHandler;

    /// Belongs to the generation queue. Null until images are being made.
    std::shared_ptr<TLAssetImageGenerator> assetImageGenerator;
    /// How many images have yet to be delivered.
    std::atomic<std::size_t> outstandingCount = 0;

private:
    bool isWithinTolerance(double time, double requestedTime) const;
    double countFramesToDecode(const TLAssetTrack& track) const;
};
