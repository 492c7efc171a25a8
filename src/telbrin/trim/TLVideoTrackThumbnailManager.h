#pragma once

#include "platform/runtime/KNTime.h"
#include "telbrin/trim/TLVideoTrackThumbnail.h"
#include "telbrin/utilities/TLIterableCache.h"

#include <memory>
#include <vector>

/// The thumbnails that a video track has made so far, at every zoom, by their time in seconds, as far as they are
/// still remembered. Main thread.
class TLVideoTrackThumbnailManager {
public:
    using Thumbnails = std::vector<std::shared_ptr<TLVideoTrackThumbnail>>;

    TLVideoTrackThumbnailManager();

    std::size_t count() const { return _cachedThumbnails.count(); }
    /// Keeps the one that there is for `time`, as it was made. A new one borrows the nearest finished picture, which
    /// it keeps until its own comes.
    void addThumbnailWithTime(double time, std::size_t index, std::size_t zoomFactor);
    /// The picture of the thumbnail of `time`, if there is one.
    void setImage(std::shared_ptr<DWImage> image, double time);
    void removeAllThumbnails() { _cachedThumbnails.removeAllObjects(); }

    /// Of those that wait for their own picture.
    std::vector<double> timesOfThumbnailsWithPlaceholderImage() const;
    Thumbnails allThumbnails() const { return _cachedThumbnails.allObjects(); }
    /// In the order of `times`, without the ones that are not there.
    Thumbnails thumbnailsWithTimes(const std::vector<double>& times);
    /// Null when there is none.
    std::shared_ptr<TLVideoTrackThumbnail> thumbnailWithTime(double time);

private:
    static KNTime keyOfTime(double time) { return KNTime::fromSeconds(time); }
    std::shared_ptr<DWImage> nearestFinishedImage(double time) const;

    TLIterableCache<KNTime, std::shared_ptr<TLVideoTrackThumbnail>> _cachedThumbnails;
};
