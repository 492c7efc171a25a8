#include "platform/graphics/DWBitmap.h"

#include "platform/graphics/private/PixelOperations.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr int maximumSide = 32767;
constexpr std::int64_t maximumPixelCount = 1 << 28;

} // namespace

DWBitmap::DWBitmap(int width, int height) {
    const std::int64_t count = std::int64_t{width} * height;
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide || count > maximumPixelCount)
        return;
    // With calloc, the pages of a large bitmap cost nothing until they are drawn on.
    if (void* data = std::calloc(count, 4))
        _pixels = {static_cast<std::uint8_t*>(data), width, height, width * 4};
}

DWBitmap::DWBitmap(DWBitmap&& other) noexcept : _pixels(std::exchange(other._pixels, {})) {}

DWBitmap& DWBitmap::operator=(DWBitmap&& other) noexcept {
    std::swap(_pixels, other._pixels);
    return *this;
}

DWBitmap::~DWBitmap() {
    std::free(_pixels.data);
}

DWBitmap DWBitmap::copyOf(const DWPixelBuffer& pixels) {
    DWBitmap bitmap(pixels.width, pixels.height);
    copyPixels(pixels, bitmap.pixels());
    return bitmap;
}
