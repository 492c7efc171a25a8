/*
 * Works out where a picture lies in given bounds, by scaling it about their centre.
 */
#include "platform/media/playback/TLVideoGravity.h"

#include <algorithm>

namespace {

DWRect centredRect(DWSize size, double scale, const DWRect& bounds) {
    const double width = size.width * scale;
    const double height = size.height * scale;
    return {bounds.midX() - width / 2, bounds.midY() - height / 2, width, height};
}

} // namespace

DWRect TLMakeRectWithAspectRatioInsideRect(DWSize aspectRatio, const DWRect& bounds) {
    return TLRectForVideoGravity(TLLayerVideoGravityResizeAspect, aspectRatio, bounds);
}

DWRect TLRectForVideoGravity(std::string_view gravity, DWSize pictureSize, const DWRect& bounds) {
    // Also keeps the divisions below from a zero size.
    if (pictureSize.isEmpty() || bounds.isEmpty())
        return {};
    if (gravity == TLLayerVideoGravityResize)
        return bounds;
    // A 200 by 100 picture in bounds of 400 by 400 has the scales 2 and 4: fitting gives 400 by
    // 200, filling 800 by 400, which overhangs by 200 at either side.
    const auto [fitting, filling] =
        std::minmax({bounds.width() / pictureSize.width, bounds.height() / pictureSize.height});
    return centredRect(pictureSize, gravity == TLLayerVideoGravityResizeAspectFill ? filling : fitting, bounds);
}
