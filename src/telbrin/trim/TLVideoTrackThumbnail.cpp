/*
 * Holds one slot's fixed identity of time, index and zoom, and the picture shown for it, which can
 * change without affecting equality or hash.
 */
#include "telbrin/trim/TLVideoTrackThumbnail.h"

#include "platform/graphics/DWImage.h"
#include "platform/runtime/PNNumbers.h"

TLVideoTrackThumbnail::TLVideoTrackThumbnail(double time, std::size_t index, std::size_t zoomFactor)
    : _time(time), _index(index), _zoomFactor(zoomFactor == 0 ? 1 : zoomFactor) {}

void TLVideoTrackThumbnail::setImage(std::shared_ptr<DWImage> image, bool isPlaceholder) {
    // A fresh thumbnail given null returns here too and stays a placeholder.
    if (image == _image)
        return;
    _image = std::move(image);
    _imageIsPlaceholder = isPlaceholder;
}

bool TLVideoTrackThumbnail::isEqual(const PNObject& other) const {
    const auto* thumbnail = dynamic_cast<const TLVideoTrackThumbnail*>(&other);
    return thumbnail && thumbnail->_time == _time && thumbnail->_index == _index &&
           thumbnail->_zoomFactor == _zoomFactor;
}

std::uint64_t TLVideoTrackThumbnail::hash() const {
    // Equal thumbnails have equal times, so the time alone is enough: 2.5 gives 2500.
    return PNSaturate<std::uint64_t>(_time * 1000);
}
