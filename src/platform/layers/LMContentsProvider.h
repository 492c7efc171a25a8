#pragma once

#include "platform/graphics/DWPixelBuffer.h"

/// Supplies a layer with an opaque picture that changes too often to be kept as a bitmap: video.
///
/// The compositor has the picture written straight into the window's pixels, and paints nothing that it covers. Only
/// a layer that is rotated, mirrored or warped goes through a bitmap, by the same call. Main thread.
class LMContentsProvider {
public:
    /// The size that the layer's contents gravity places in its bounds. Empty while there is no picture.
    virtual DWSize contentsSize() const = 0;

    /// Writes the picture, upright and scaled to `destination`, into all pixels of `clip` and no others, with an
    /// alpha of 255. `clip` lies inside both `destination` and `target`; `destination` may reach beyond `target`.
    ///
    /// A new picture is asked for with the whole visible part as the clip. The same picture may be asked for again
    /// with small clips, at odd offsets too, when something above it changes: those must give the same pixels.
    virtual void drawContents(const DWPixelBuffer& target, const DWPixelRect& destination, const DWPixelRect& clip) = 0;

protected:
    ~LMContentsProvider() = default;
};
