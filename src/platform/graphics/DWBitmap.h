#pragma once

#include "platform/graphics/DWPixelBuffer.h"

#include <memory>

/// Owns pixels that can be written, clear at first. Move it into a `DWImage` to share them.
class DWBitmap {
public:
    DWBitmap() = default;
    /// Empty when a side is not positive, or the size is beyond reason.
    DWBitmap(int width, int height);
    DWBitmap(DWBitmap&& other) noexcept;
    DWBitmap& operator=(DWBitmap&& other) noexcept;
    ~DWBitmap();

    static DWBitmap copyOf(const DWPixelBuffer& pixels);

    bool isEmpty() const { return !_pixels.data; }
    int width() const { return _pixels.width; }
    int height() const { return _pixels.height; }
    const DWPixelBuffer& pixels() const { return _pixels; }

private:
    DWPixelBuffer _pixels;
};
