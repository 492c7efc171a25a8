#include "telbrin/trim/TLVideoTrackThumbnailManager.h"

#include "platform/graphics/DWImage.h"
#include "platform/runtime/PNNumbers.h"

namespace {

/// Some twenty rows.
constexpr std::size_t byteLimit = 32 << 20;

} // namespace

TLVideoTrackThumbnailManager::TLVideoTrackThumbnailManager() {
    _cachedThumbnails.setTotalCostLimit(byteLimit);
}

void TLVideoTrackThumbnailManager::setImage(std::shared_ptr<DWImage> image, const KNTime& time) {
    const auto byteCount = static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) * 4;
    _cachedThumbnails.setObject({time, std::move(image)}, time, byteCount);
}

std::shared_ptr<DWImage> TLVideoTrackThumbnailManager::imageForTime(const KNTime& time) {
    if (auto image = _cachedThumbnails.objectForKey(time).image)
        return image;

    std::shared_ptr<DWImage> nearest;
    double shortest = PNInfinity;
    for (const Thumbnail& thumbnail : _cachedThumbnails.allObjects()) {
        if (const double distance = std::abs(thumbnail.time.seconds() - time.seconds()); distance < shortest) {
            shortest = distance;
            nearest = thumbnail.image;
        }
    }
    return nearest;
}
