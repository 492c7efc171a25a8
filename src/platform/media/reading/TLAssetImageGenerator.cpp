/*
 * Finds and renders pictures of an asset's video for requested times. Each call gets a `Request`
 * with a copy of the settings and the current interrupter, so later setters do not affect it.
 * Synchronous calls run it on the caller's thread, asynchronous ones on the generator's serial
 * queue. Cancelling interrupts the shared interrupter and puts a fresh one in its place for later
 * requests.
 */
#include "platform/media/reading/TLAssetImageGenerator.h"

#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/media/private/FrameGrabber.h"
#include "platform/media/private/FreedMemory.h"
#include "platform/media/private/PictureComposer.h"
#include "platform/runtime/PNNumbers.h"

/// The work for one call, on one thread. It opens the asset when the first image is needed.
class TLAssetImageGenerator::Request {
public:
    Request(std::shared_ptr<TLAsset> asset, Settings settings, std::shared_ptr<Interrupter> interrupter)
        : _asset(std::move(asset)), _settings(std::move(settings)), _interrupter(std::move(interrupter)) {}

    Outcome imageAtTime(const KNTime& time) {
        Outcome outcome{.requestedTime = time};
        if (const FrameGrabber::Picture* picture = grab(time))
            outcome = {time, render(*picture), fromMicroseconds(picture->frame->pts)};

        // An interrupted read can look like a missing picture or an error, so this is asked before
        // `failure`. An image that was finished in spite of the cancellation is discarded.
        if (_interrupter->isInterrupted())
            return {.requestedTime = time, .result = TLAssetImageGeneratorResult::Cancelled};
        // The result stays `Failed`, which is the default of `Outcome`.
        if (!outcome.image)
            return {.requestedTime = time, .error = failure()};
        outcome.result = TLAssetImageGeneratorResult::Succeeded;
        return outcome;
    }

private:
    const FrameGrabber::Picture* grab(const KNTime& time) {
        if (_interrupter->isInterrupted())
            return nullptr;
        // An opening error is kept, so the other times of the request fail with it at once and do
        // not open the asset again.
        if (!_grabber && !_openingError) {
            auto [demuxer, error] = Demuxer::open(*_asset, _interrupter);
            _openingError = std::move(error);
            if (demuxer)
                _grabber.emplace(std::move(demuxer), tolerance(_settings.toleranceBefore),
                                 tolerance(_settings.toleranceAfter));
        }
        // Invalid and infinite times find no picture.
        return _grabber && time.isNumeric() ? _grabber->grab(toMicroseconds(time)) : nullptr;
    }

    static Microseconds tolerance(const KNTime& time) { return std::max<Microseconds>(toMicroseconds(time), 0); }

    std::shared_ptr<PNError> failure() const {
        // Once the asset is open, only the grabber's error counts. With no error at all, the video
        // just has no picture there.
        const auto& error = _grabber ? _grabber->error() : _openingError;
        return error ? error : TLMakeMediaError(TLMediaErrorCode::NoImageAtTime);
    }

    /// The factor that makes a size fit the maximum.
    double shrinkage(DWSize size) const {
        const auto [width, height] = _settings.maximumSize;
        // The smallest factor wins: 1920 x 1080 within 320 x 320 gives 1/6 and so 320 x 180. The
        // 1.0 keeps small pictures from being enlarged.
        return std::min({1.0, width > 0 ? width / size.width : 1, height > 0 ? height / size.height : 1});
    }

    // A very thin picture still keeps one pixel: a side of 0.2 rounds to 0 and becomes 1.
    static int pixels(double length) { return std::max(1, PNSaturate<int>(std::round(length))); }

    std::shared_ptr<DWImage> render(const FrameGrabber::Picture& picture) {
        // A composition decides the picture's layout, so the track transform setting is not
        // consulted; the maximum then applies to the render size.
        if (const auto& composition = _settings.videoComposition)
            return DWImage::imageWithBitmap(composePicture(_converter, *picture.frame, *picture.stream, *composition,
                                                           shrinkage(composition->renderSize())));
        // The limit applies to the picture as it will be seen, so an upright image is measured by
        // its display size, not by its stored one.
        const bool isUpright = _settings.appliesPreferredTrackTransform;
        const DWSize size = isUpright ? picture.stream->displaySize() : picture.stream->naturalSize();
        const double scale = shrinkage(size);
        return _converter.makeImage(*picture.frame, pixels(size.width * scale), pixels(size.height * scale),
                                    isUpright ? picture.stream->quarterTurns : 0);
    }

    const std::shared_ptr<TLAsset> _asset;
    const Settings _settings;
    const std::shared_ptr<Interrupter> _interrupter;
    std::shared_ptr<PNError> _openingError;
    std::optional<FrameGrabber> _grabber;
    PictureConverter _converter;
};

// An empty asset stands in for null, since requests dereference it unchecked.
TLAssetImageGenerator::TLAssetImageGenerator(std::shared_ptr<TLAsset> asset)
    : _asset(asset ? std::move(asset) : PNMake<TLAsset>(TLAsset::Contents())),
      _queue(PNQueue::serial("media.imageGenerator")), _interrupter(std::make_shared<Interrupter>()) {}

TLAssetImageGenerator::~TLAssetImageGenerator() {
    // Queued work reaches the interrupter through its own request, not through the generator.
    _interrupter->interrupt();
}

void TLAssetImageGenerator::setAppliesPreferredTrackTransform(bool applies) {
    std::lock_guard lock(_mutex);
    _settings.appliesPreferredTrackTransform = applies;
}

void TLAssetImageGenerator::setMaximumSize(DWSize size) {
    std::lock_guard lock(_mutex);
    _settings.maximumSize = size;
}

void TLAssetImageGenerator::setRequestedTimeToleranceBefore(const KNTime& tolerance) {
    std::lock_guard lock(_mutex);
    _settings.toleranceBefore = tolerance;
}

void TLAssetImageGenerator::setRequestedTimeToleranceAfter(const KNTime& tolerance) {
    std::lock_guard lock(_mutex);
    _settings.toleranceAfter = tolerance;
}

void TLAssetImageGenerator::setVideoComposition(std::shared_ptr<TLVideoComposition> composition) {
    std::lock_guard lock(_mutex);
    _settings.videoComposition = std::move(composition);
}

std::shared_ptr<TLAssetImageGenerator::Request> TLAssetImageGenerator::makeRequest() {
    // One lock covers both copies, so a request never pairs an interrupter with settings from
    // another moment.
    std::lock_guard lock(_mutex);
    return std::make_shared<Request>(_asset, _settings, _interrupter);
}

TLAssetImageGenerator::Outcome TLAssetImageGenerator::copyImageAtTime(const KNTime& time) {
    return makeRequest()->imageAtTime(time);
}

void TLAssetImageGenerator::generateImagesAsynchronouslyForTimes(std::vector<KNTime> times, Handler handler) {
    // The request is made here, on the calling thread, and not when the queue gets to it. So a
    // cancellation also reaches work that has not started.
    _queue.async([request = makeRequest(), times = std::move(times), handler = std::move(handler)]() mutable {
        // Cancellation does not leave the loop: the remaining times skip decoding, but each still
        // gets its call of the handler.
        for (const KNTime& time : times)
            handler(request->imageAtTime(time));
        // The request holds the demuxer and pictures, so it has to go before freed memory is
        // released.
        request = nullptr;
        releaseFreedMemory();
    });
}

void TLAssetImageGenerator::cancelAllImageGeneration() {
    std::lock_guard lock(_mutex);
    // Older requests keep the old interrupter, which stays interrupted for good.
    std::exchange(_interrupter, std::make_shared<Interrupter>())->interrupt();
}
