#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/graphics/PNColor.h"
#include "platform/runtime/PNObject.h"

/// A bitmap that never changes, so that any thread may share it.
class DWImage final : public PNObject {
    PN_OBJECT(DWImage, PNObject);

public:
    explicit DWImage(DWBitmap bitmap);

    /// Null for an empty bitmap.
    static std::shared_ptr<DWImage> imageWithBitmap(DWBitmap bitmap);
    /// Decodes PNG, JPEG and the like, turned upright. Null for anything else. With a `maximumPixelSize`, a larger
    /// picture is scaled down until its longer side has that many pixels.
    static std::shared_ptr<DWImage> imageWithData(const PNData& data, int maximumPixelSize = 0);

    int width() const { return _bitmap.width(); }
    int height() const { return _bitmap.height(); }
    DWSize size() const { return pixels().bounds().rect().size; }
    /// For reading only.
    const DWPixelBuffer& pixels() const { return _bitmap.pixels(); }
    /// Counted from the top left; clear outside the image.
    PNColor colorAt(int x, int y) const;

    std::shared_ptr<DWImage> scaled(int width, int height) const;
    /// The largest copy of the same shape that fits `maximumSize`, never enlarged. A side of 0 sets no limit.
    std::shared_ptr<DWImage> thumbnail(DWSize maximumSize) const;

    PNData pngData() const;

private:
    DWBitmap _bitmap;
};
