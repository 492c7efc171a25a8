#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/graphics/DWContext.h"

#include <functional>
#include <utility>

namespace lm_detail {

/// The pixels that a layer has drawn, and which of them are out of date.
class BackingStore {
public:
    /// All that the pixels depend on, beside the drawing.
    struct Format {
        bool operator==(const Format&) const = default;

        /// From the layer's coordinates to the bitmap's.
        DWAffineTransform transform;
        DWPixelRect bounds;
        DWColorScheme scheme = DWColorScheme::Light;
        bool isFlipped = false;
    };

    void invalidate() { _stale = _format.bounds; }
    /// Draws what is out of date, which is everything when the format has changed.
    void update(const Format& format, const std::function<void(DWContext&)>& draw);

    const Format& format() const { return _format; }
    /// Null when nothing was drawn. Another format makes another bitmap.
    const std::shared_ptr<DWBitmap>& bitmap() const { return _bitmap; }
    /// The pixels that were drawn anew since the last call.
    DWPixelRect takeChanges() { return std::exchange(_changed, {}); }

private:
    Format _format;
    std::shared_ptr<DWBitmap> _bitmap;
    DWPixelRect _stale;
    DWPixelRect _changed;
};

} // namespace lm_detail
