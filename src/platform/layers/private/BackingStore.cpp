/*
 * Redraws only the stale part of a bitmap, and keeps no bitmap while there is nothing to show.
 */
#include "platform/layers/private/BackingStore.h"

#include "platform/graphics/private/PixelOperations.h"

namespace lm_detail {

void BackingStore::update(const Format& format, const std::function<void(DWContext&)>& draw) {
    if (format != _format) {
        _format = format;
        _bitmap = nullptr;
        invalidate();
    }
    // Emptied before drawing, so that what `draw` may mark as stale stays for the next update.
    const DWPixelRect stale = std::exchange(_stale, {});
    if (stale.isEmpty())
        return;

    const bool isNew = !_bitmap;
    const auto bitmap = isNew ? std::make_shared<DWBitmap>(format.bounds.width, format.bounds.height) : _bitmap;
    if (bitmap->isEmpty())
        return;
    if (!isNew)
        fillPixels(bitmap->pixels().part(stale), 0);
    DWContext context(bitmap->pixels().part(stale),
                      format.transform.then(DWAffineTransform::translation(-stale.x, -stale.y)), format.isFlipped);
    context.setColorScheme(format.scheme);
    draw(context);

    // A partial drawing that leaves nothing says nothing about the rest, unless there was no
    // bitmap and the rest was blank already.
    const bool isBlank = !context.hasDrawn() && (isNew || stale == format.bounds);
    _bitmap = isBlank ? nullptr : bitmap;
    _changed = _changed.unionWith(stale);
}

} // namespace lm_detail
