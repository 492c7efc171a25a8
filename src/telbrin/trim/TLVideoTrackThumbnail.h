#pragma once

#include "platform/runtime/PNObject.h"

#include <cstdint>

class DWImage;

/// One slot of a video track's row of thumbnails, as it was first made: its time, its place in that row and the zoom
/// of the row. Until its own picture comes it shows one that it borrowed, or none. Main thread.
class TLVideoTrackThumbnail final : public PNObject {
    PN_OBJECT(TLVideoTrackThumbnail, PNObject);

public:
    /// A zoom factor of 0 counts as 1.
    TLVideoTrackThumbnail(double time, std::size_t index, std::size_t zoomFactor = 1);

    double time() const { return _time; }
    std::size_t index() const { return _index; }
    std::size_t zoomFactor() const { return _zoomFactor; }
    /// Null while there is none to show.
    const std::shared_ptr<DWImage>& image() const { return _image; }
    /// Whether the image is borrowed or absent, as it is at first. The name is the one that callers know it by.
    bool imageIsPlacehoder() const { return _imageIsPlaceholder; }
    /// Changes nothing when given the image that it has.
    void setImage(std::shared_ptr<DWImage> image, bool isPlaceholder);

    /// Thumbnails of the same time, index and zoom are equal.
    bool isEqual(const PNObject& other) const override;
    std::uint64_t hash() const;

private:
    const double _time;
    const std::size_t _index;
    const std::size_t _zoomFactor;
    std::shared_ptr<DWImage> _image;
    bool _imageIsPlaceholder = true;
};
