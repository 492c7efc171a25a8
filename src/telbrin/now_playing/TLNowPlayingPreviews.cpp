#include "telbrin/now_playing/TLNowPlayingPreviews.h"

#include "platform/graphics/PNImage.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/playback/TLPlayerController.h"

namespace {

std::shared_ptr<PNError> unknownError() {
    return TLMakeMediaError(TLMediaErrorCode::Unknown);
}

/// Gathers the batches of one request, and completes it once.
class ThumbnailCollector {
public:
    ThumbnailCollector(std::size_t count, YNYonder::ThumbnailsCompletion completion)
        : _count(count), _completion(std::move(completion)) {}

    void add(const TLThumbnails& batch, bool hasGivenUp) {
        if (!_completion)
            return;
        for (const auto& thumbnail : batch) {
            auto image = thumbnail->image() ? thumbnail->image()->dwImage() : nullptr;
            hasGivenUp |= !image;
            _pictures.push_back({std::move(image), thumbnail->time()});
        }
        if (hasGivenUp || _pictures.size() >= _count)
            complete(hasGivenUp);
    }

private:
    struct Picture {
        std::shared_ptr<DWImage> image;
        double time;
    };

    void complete(bool hasFailed) {
        PNQueue::global(PNQueue::Priority::Low)
            .async([hasFailed, pictures = std::move(_pictures), completion = std::exchange(_completion, nullptr)] {
                if (hasFailed)
                    return completion({}, unknownError());
                std::vector<YNVideoThumbnail> thumbnails;
                for (const Picture& picture : pictures)
                    thumbnails.push_back({picture.image->pngData(), picture.time});
                completion(std::move(thumbnails), nullptr);
            });
    }

    const std::size_t _count;
    YNYonder::ThumbnailsCompletion _completion;
    std::vector<Picture> _pictures;
};

} // namespace

void TLGenerateNowPlayingThumbnails(TLPlayerController* controller, const YNVideoThumbnailRequest& request,
                                    YNYonder::ThumbnailsCompletion completion) {
    if (!controller)
        return completion({}, unknownError());
    const auto count = static_cast<std::int64_t>(std::min<std::uint64_t>(request.count, request.times.size()));
    controller->generateKeyrailThumbnailsForTimes(
        {request.times.begin(), request.times.begin() + count},
        TLThumbnailGenerationTolerance(count, controller->contentDurationWithinEndTimes()), request.size,
        TLThumbnailRequestType::NowPlaying,
        std::bind_front(&ThumbnailCollector::add, std::make_shared<ThumbnailCollector>(count, std::move(completion))));
}

void TLGenerateNowPlayingAmplitudeSamples(TLPlayerController* controller, std::int64_t count,
                                          YNYonder::SamplesCompletion completion) {
    if (!controller)
        return completion({}, unknownError());
    controller->generateKeyrailAudioAmplitudeSamples(
        count,
        [completion = std::move(completion)](const std::vector<float>& samples) { completion(samples, nullptr); });
}
