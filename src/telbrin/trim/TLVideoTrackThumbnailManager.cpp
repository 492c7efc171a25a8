/*
 * Keeps one thumbnail for a time and lends a new one the nearest finished picture until its own
 * arrives. addThumbnailWithTime has to come first, since setImage drops a picture whose time has
 * no thumbnail. The placeholder flag links the steps: it marks what still has to be requested, and
 * keeps borrowed pictures from being lent on.
 */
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

void TLVideoTrackThumbnailManager::addThumbnailWithTime(double time, std::size_t index, std::size_t zoomFactor) {
    // The first index and zoom stay. Time 0, made at zoom 1, still counts as a coarse slot when a
    // row at zoom 4 asks for it, and the strip places it by that.
    if (thumbnailWithTime(time))
        return;
    auto thumbnail = PNMake<TLVideoTrackThumbnail>(time, index, zoomFactor);
    thumbnail->setImage(nearestFinishedImage(time), true);
    _cachedThumbnails.setObject(std::move(thumbnail), keyOfTime(time));
}

// A borrowed picture costs nothing more, and a thumbnail's own picture is its cost.
void TLVideoTrackThumbnailManager::setImage(std::shared_ptr<DWImage> image, double time) {
    const auto thumbnail = thumbnailWithTime(time);
    if (!thumbnail || !image)
        return;
    // Widened before multiplying, so that the product isn't formed in a narrower type. At four
    // bytes a pixel, 128 by 72 costs 36,864.
    const auto byteCount = static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) * 4;
    thumbnail->setImage(std::move(image), false);
    // Stores the same object again under its key, now with its cost, so holders of the thumbnail
    // see the new picture.
    _cachedThumbnails.setObject(thumbnail, keyOfTime(time), byteCount);
}

// The first found among those equally near.
std::shared_ptr<DWImage> TLVideoTrackThumbnailManager::nearestFinishedImage(double time) const {
    std::shared_ptr<DWImage> nearest;
    double shortest = PNInfinity;
    for (const auto& thumbnail : _cachedThumbnails.allObjects()) {
        if (thumbnail->imageIsPlacehoder())
            continue;
        const double distance = std::abs(thumbnail->time() - time);
        if (distance == 0)
            return thumbnail->image();
        if (distance < shortest) {
            shortest = distance;
            nearest = thumbnail->image();
        }
    }
    return nearest;
}

std::vector<double> TLVideoTrackThumbnailManager::timesOfThumbnailsWithPlaceholderImage() const {
    std::vector<double> times;
    for (const auto& thumbnail : _cachedThumbnails.allObjects())
        if (thumbnail->imageIsPlacehoder())
            times.push_back(thumbnail->time());
    return times;
}

TLVideoTrackThumbnailManager::Thumbnails
TLVideoTrackThumbnailManager::thumbnailsWithTimes(const std::vector<double>& times) {
    Thumbnails thumbnails;
    for (const double time : times)
        if (auto thumbnail = thumbnailWithTime(time))
            thumbnails.push_back(std::move(thumbnail));
    return thumbnails;
}

std::shared_ptr<TLVideoTrackThumbnail> TLVideoTrackThumbnailManager::thumbnailWithTime(double time) {
    return _cachedThumbnails.objectForKey(keyOfTime(time));
}
