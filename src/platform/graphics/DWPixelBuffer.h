#pragma once

#include "platform/graphics/DWGeometry.h"

#include <cstddef>
#include <cstdint>

/// A rectangle of whole pixels. Unlike points, pixels count from the top left.
struct DWPixelRect {
    /// The pixels that `rect` touches, and those whose edges are nearest to its own. Empty unless it is finite.
    static DWPixelRect enclosing(const DWRect& rect);
    static DWPixelRect nearest(const DWRect& rect);

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr DWRect rect() const { return DWRect(x, y, width, height); }
    constexpr DWPixelRect offsetBy(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    bool intersects(const DWPixelRect& other) const { return !intersection(other).isEmpty(); }
    DWPixelRect intersection(const DWPixelRect& other) const;
    /// An empty rectangle adds nothing.
    DWPixelRect unionWith(const DWPixelRect& other) const;

    bool operator==(const DWPixelRect&) const = default;
    std::string description() const { return rect().description(); }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A view of pixels that someone else owns, top row first. A pixel is a premultiplied 0xAARRGGBB, which makes the
/// bytes B, G, R, A in memory.
struct DWPixelBuffer {
    constexpr DWPixelRect bounds() const { return {0, 0, width, height}; }
    std::uint8_t* address(int x, int y) const { return data + std::ptrdiff_t{y} * bytesPerRow + std::ptrdiff_t{x} * 4; }
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(address(0, y)); }
    /// `rect` must lie inside the bounds.
    DWPixelBuffer part(const DWPixelRect& rect) const {
        return {address(rect.x, rect.y), rect.width, rect.height, bytesPerRow};
    }

    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};
