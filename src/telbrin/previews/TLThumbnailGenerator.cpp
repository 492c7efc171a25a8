/*
 * Takes thumbnail requests on the main thread, runs one at a time and keeps others waiting by
 * type. `work` runs on a serial queue, sends cached thumbnails back to the main queue and has
 * images decoded for the times left over. Each decoded image passes through a second queue that
 * caches it, then returns to the main queue to be handed over and counted. Success and giving up
 * meet in `didCompleteRequest`, which starts a waiting request. The active request, the waiting
 * map and the timer belong to the main thread, so the workers post back to it.
 */
#include "telbrin/previews/TLThumbnailGenerator.h"

#include "telbrin/previews/TLThumbnailCache.h"
#include "telbrin/previews/TLThumbnailGenerationRequest.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

constexpr double watchdogInterval = 120;

} // namespace

TLThumbnailGenerator::TLThumbnailGenerator()
    : _thumbnailGenerationQueue(PNQueue::serial("telbrin.keyrailThumbnailGenerationQueue")) {
    TLAuditedLogProem(this);
}

TLThumbnailGenerator::~TLThumbnailGenerator() {
    TLAuditedLogProem(this);
    // The block that `cancelImages` queues holds the request and not the generator, so it can
    // still run once the generator has gone.
    if (_activeRequest)
        cancelImages(std::move(_activeRequest));
}

void TLThumbnailGenerator::generateThumbnailsForAsset(std::shared_ptr<TLURLAsset> asset, double startTime,
                                                      double duration, std::vector<double> thumbnailTimes,
                                                      double tolerance, DWSize size, TLThumbnailRequestType requestType,
                                                      TLThumbnailHandler thumbnailHandler) {
    const Request request = PNMake<TLThumbnailGenerationRequest>();
    request->asset = std::move(asset);
    request->startTime = startTime;
    request->duration = duration;
    request->thumbnailTimes = std::move(thumbnailTimes);
    request->tolerance = tolerance;
    request->size = size;
    request->requestType = requestType;
    // A missing handler becomes one that does nothing, so the later steps call it without a check.
    request->thumbnailHandler = thumbnailHandler ? std::move(thumbnailHandler) : [](const TLThumbnails&, bool) {};

    // This comes before the test of `_activeRequest`: a running request of the same type is
    // cleared away and the new one starts at once, while one of another type makes the new one
    // wait.
    cancelThumbnailGenerationForRequestType(requestType);
    if (_activeRequest)
        _pendingRequestsForRequestType[requestType] = request;
    else
        processRequest(request);
}

void TLThumbnailGenerator::cancelThumbnailGenerationForRequestType(TLThumbnailRequestType requestType) {
    _pendingRequestsForRequestType.erase(requestType);
    if (_activeRequest && _activeRequest->requestType == requestType)
        cancelActiveRequest();
}

void TLThumbnailGenerator::processRequest(const Request& request) {
    _activeRequest = request;
    _thumbnailGenerationTimer = PNTimer::after(watchdogInterval, ifAlive([this] { cancelActiveRequest(); }));
    _thumbnailGenerationQueue.async(ifAlive([this, request] { work(request); }));
}

/// A waiting request starts only when the cancelled one has ended.
void TLThumbnailGenerator::cancelActiveRequest() {
    _thumbnailGenerationTimer.invalidate();
    // The member is emptied at once, so when the cancelled request reports its end,
    // `didCompleteRequest` does not take it for the active one.
    cancelImages(std::exchange(_activeRequest, nullptr));
}

void TLThumbnailGenerator::cancelImages(Request request) const {
    _thumbnailGenerationQueue.async([request = std::move(request)] {
        if (request->assetImageGenerator)
            request->assetImageGenerator->cancelAllImageGeneration();
    });
}

void TLThumbnailGenerator::didCompleteRequest(const Request& request) {
    // A cancelled request also ends here, perhaps after its successor has started. The comparison
    // keeps it from stopping the successor's timer.
    if (request == _activeRequest) {
        _thumbnailGenerationTimer.invalidate();
        _activeRequest = nullptr;
    }
    // The map is ordered by type, so the lowest type goes first, whichever request came first.
    // `extract` takes the request out of the map before it runs.
    if (!_activeRequest && !_pendingRequestsForRequestType.empty())
        processRequest(_pendingRequestsForRequestType.extract(_pendingRequestsForRequestType.begin()).mapped());
}

void TLThumbnailGenerator::deliverGenerated(const Request& request, const std::shared_ptr<TLThumbnail>& thumbnail) {
    if (!thumbnail)
        return giveUp(request);
    request->thumbnailHandler({thumbnail}, false);
    // A failure does not lower the count. With three times and one failure it stops at 1, and the
    // request ends through `giveUp` instead.
    if (--request->outstandingCount == 0)
        didCompleteRequest(request);
}

void TLThumbnailGenerator::giveUp(const Request& request) {
    request->thumbnailHandler({}, true);
    didCompleteRequest(request);
}

void TLThumbnailGenerator::work(const Request& request) {
    if (!request->isEligible())
        return PNQueue::main().async(ifAlive([this, request] { giveUp(request); }));

    std::vector<double> remainingTimes;
    // Posted before any other result of this request, so the cached thumbnails reach the handler
    // ahead of the new ones and of the completion.
    if (const TLThumbnails cached = request->cachedThumbnails(remainingTimes); !cached.empty())
        PNQueue::main().async(ifAlive([request, cached] { request->thumbnailHandler(cached, false); }));
    // With nothing to decode, no outcome would ever bring the count down to zero, so the request
    // is completed from here.
    if (remainingTimes.empty())
        PNQueue::main().async(ifAlive([this, request] { didCompleteRequest(request); }));
    else
        generateImages(request, remainingTimes);
}

void TLThumbnailGenerator::generateImages(const Request& request, const std::vector<double>& times) {
    const auto generator = PNMake<TLAssetImageGenerator>(request->asset);
    generator->setAppliesPreferredTrackTransform(true);
    generator->setRequestedTimeToleranceBefore(KNTime::fromSeconds(request->tolerance));
    generator->setRequestedTimeToleranceAfter(KNTime::fromSeconds(request->tolerance));
    generator->setMaximumSize(request->size);
    request->assetImageGenerator = generator;
    // Set before decoding starts, because each delivery on the main thread counts down from it.
    request->outstandingCount = times.size();

    std::vector<KNTime> mediaTimes;
    mediaTimes.reserve(times.size());
    for (const double time : times)
        mediaTimes.push_back(KNTime::fromSeconds(time));

    // One image is stored on this queue while the next is being decoded.
    const PNQueue storing = PNQueue::serial("telbrin.thumbnailArrayAccess");
    // Only the delivery depends on the generator being alive. An image that arrives after it has
    // gone is still cached.
    const auto storeAndDeliver = [deliver = ifAlive([this](const Request& request, const Thumbnail& thumbnail) {
                                      deliverGenerated(request, thumbnail);
                                  }),
                                  request](const TLAssetImageGenerator::Outcome& outcome) {
        const auto thumbnail = request->thumbnailFromOutcome(outcome);
        if (thumbnail)
            PNMake<TLThumbnailCache>()->cacheThumbnail(*thumbnail, request->asset->URL());
        PNQueue::main().async([deliver, request, thumbnail]() mutable { deliver(request, thumbnail); });
    };
    generator->generateImagesAsynchronouslyForTimes(
        std::move(mediaTimes), [=](const auto& outcome) { storing.async([=] { storeAndDeliver(outcome); }); });
}
