#pragma once

#include "platform/graphics/DWGeometry.h"
#include "telbrin/previews/TLThumbnail.h"

/// A thumbnail, and the narrow image of it that a slot of a video track shows.
struct TLStripSlice {
    std::shared_ptr<TLThumbnail> thumbnail;
    std::shared_ptr<PNImage> filteredImage;
};

/// Turns thumbnails into slices in the background: each is squeezed to the width of a slot, and its darkest parts are
/// raised to a grey that stands out from the black gaps. Main thread.
class TLStripThumbnailFilter {
public:
    using Completion = std::function<void(std::vector<TLStripSlice>)>;

    /// The completion gets the slices in the same order, null thumbnails left out, on the main queue. It is not called
    /// after `cancel` or once the filter is gone, so it may capture the filter's owner.
    void filter(TLThumbnails thumbnails, DWSize size, Completion completion) const;
    void cancel() { _token = std::make_shared<Token>(); }

private:
    struct Token {};

    /// Work goes on for as long as the token lives with which it began.
    std::shared_ptr<Token> _token = std::make_shared<Token>();
};
