#pragma once

#include "platform/runtime/KNTime.h"
#include "telbrin/utilities/TLIterableCache.h"

#include <memory>

class DWImage;

/// The pictures that a video track has made so far, at every zoom, as far as they are still remembered. Main thread.
class TLVideoTrackThumbnailManager {
public:
    TLVideoTrackThumbnailManager();

    void setImage(std::shared_ptr<DWImage> image, const KNTime& time);
    bool hasImageForTime(const KNTime& time) { return _cachedThumbnails.objectForKey(time).image != nullptr; }
    /// The nearest finished picture stands in for one that is missing. Null when there is none at all.
    std::shared_ptr<DWImage> imageForTime(const KNTime& time);
    void removeAllImages() { _cachedThumbnails.removeAllObjects(); }

private:
    struct Thumbnail {
        KNTime time;
        std::shared_ptr<DWImage> image;
    };

    TLIterableCache<KNTime, Thumbnail> _cachedThumbnails;
};
