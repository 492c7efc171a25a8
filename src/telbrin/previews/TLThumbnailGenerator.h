#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNTimer.h"
#include "telbrin/previews/TLThumbnail.h"

class TLThumbnailGenerationRequest;
class TLURLAsset;

/// Makes thumbnails of local movie files, from the disk cache where it can. Main thread.
///
/// One request runs at a time, and one of each type may wait. A request is refused for media that is not a local
/// file, takes no extended attributes or would cost too much to decode, and is cancelled after two minutes. A
/// generator that goes stops its work, and calls no handler after that.
class TLThumbnailGenerator : public PNObject {
    PN_OBJECT(TLThumbnailGenerator, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    TLThumbnailGenerator();
    ~TLThumbnailGenerator() override;

    /// Cancels the request of the same type. Times are in seconds; images fit `size`, and lie within `tolerance`.
    void generateThumbnailsForAsset(std::shared_ptr<TLURLAsset> asset, double startTime, double duration,
                                    std::vector<double> thumbnailTimes, double tolerance, DWSize size,
                                    TLThumbnailRequestType requestType, TLThumbnailHandler thumbnailHandler);

    /// A waiting request hears nothing more; a running one gives up on each time that is outstanding.
    void cancelThumbnailGenerationForRequestType(TLThumbnailRequestType requestType);

private:
    using Request = std::shared_ptr<TLThumbnailGenerationRequest>;
    using Thumbnail = std::shared_ptr<TLThumbnail>;

    void processRequest(const Request& request);
    void cancelActiveRequest();
    /// Behind the request's own work on the queue, this finds its image generator made, if there is to be one.
    void cancelImages(Request request) const;
    void didCompleteRequest(const Request& request);
    void deliverGenerated(const Request& request, const std::shared_ptr<TLThumbnail>& thumbnail);
    void giveUp(const Request& request);

    // On the generation queue
    void work(const Request& request);
    void generateImages(const Request& request, const std::vector<double>& times);

    const PNQueue _thumbnailGenerationQueue;
    Request _activeRequest;
    std::map<TLThumbnailRequestType, Request> _pendingRequestsForRequestType;
    PNTimer _thumbnailGenerationTimer;
};
