/*
 * Works out where things lie: a layer in its superlayer, contents in a layer's bounds, and a
 * rectangle in an upright bitmap. The functions keep no state.
 */
#include "platform/layers/private/Geometry.h"

namespace lm_detail {

DWAffineTransform Geometry::toSuperlayer() const {
    // Brings the anchor to the origin, so that `transform` turns and scales about it. When the
    // axes are opposite, the anchor's y counts from the other edge: 0.25 in bounds from 0 to 100
    // lies at y = 75.
    const DWAffineTransform fromAnchor{1,
                                       0,
                                       0,
                                       turnsOver ? -1.0 : 1.0,
                                       -bounds.minX() - anchorPoint.x * bounds.width(),
                                       (turnsOver ? bounds.maxY() : -bounds.minY()) - anchorPoint.y * bounds.height()};
    return fromAnchor.then(transform).then(DWAffineTransform::translation(position.x, position.y));
}

DWRect placeContents(DWSize size, const DWRect& bounds, LMContentsGravity gravity) {
    if (size.isEmpty())
        return {};
    if (gravity == LMContentsGravity::Resize)
        return bounds;
    if (gravity != LMContentsGravity::Center) {
        const bool isWider = size.width * bounds.height() > size.height * bounds.width();
        // 200 x 100 in 100 x 100 is wider: fitting gives 100 x 50, filling 200 x 100, which
        // reaches past the bounds.
        size = isWider == (gravity == LMContentsGravity::ResizeAspect)
                   ? DWSize{bounds.width(), bounds.width() * size.height / size.width}
                   : DWSize{bounds.height() * size.width / size.height, bounds.height()};
    }
    return {{bounds.midX() - size.width / 2, bounds.midY() - size.height / 2}, size};
}

DWAffineTransform uprightTransform(const DWRect& rect, double scale, bool isFlipped) {
    return DWAffineTransform::translation(-rect.minX(), isFlipped ? -rect.minY() : -rect.maxY())
        .then(DWAffineTransform::scale(scale, isFlipped ? scale : -scale));
}

} // namespace lm_detail
