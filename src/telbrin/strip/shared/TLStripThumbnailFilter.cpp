/*
 * Draws the slices on a background queue and delivers them on the main queue, with a weak token
 * telling both stages whether the result is still wanted.
 */
#include "telbrin/strip/shared/TLStripThumbnailFilter.h"

#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNQueue.h"

namespace {

// `Lighten` keeps the brighter value, so 0.1 becomes 0.2 and 0.6 stays. Without an image the slice
// is plain grey.
std::shared_ptr<PNImage> filteredImage(const PNImage* image, DWSize size) {
    DWBitmap bitmap(static_cast<int>(size.width), static_cast<int>(size.height));
    {
        DWContext context(bitmap.pixels());
        context.fillRect({{}, size}, PNColor::colorWithWhite(0.2), DWBlendMode::Copy);
        if (image)
            image->drawInRect(context, {{}, size}, DWBlendMode::Lighten);
    }
    return PNImage::imageWithDWImage(DWImage::imageWithBitmap(std::move(bitmap)));
}

} // namespace

void TLStripThumbnailFilter::filter(TLThumbnails thumbnails, DWSize size, Completion completion) const {
    auto work = [token = std::weak_ptr(_token), thumbnails = std::move(thumbnails), size,
                 completion = std::move(completion)] {
        std::vector<TLStripSlice> slices;
        for (const auto& thumbnail : thumbnails)
            if (thumbnail && !token.expired())
                slices.push_back({thumbnail, filteredImage(thumbnail->image().get(), size)});
        PNQueue::main().async([token, completion, slices = std::move(slices)]() mutable {
            // Checked again, since `cancel` may have run while this block was queued.
            if (!token.expired())
                completion(std::move(slices));
        });
    };
    PNQueue::global(PNQueue::Priority::Background).async(std::move(work));
}
