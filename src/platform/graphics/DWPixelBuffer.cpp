/*
 * Converts rectangles with fractional edges to whole pixels, and intersects and joins pixel
 * rectangles. Results are computed as four edges, and edges that enclose nothing give the zero
 * rectangle.
 */
#include "platform/graphics/DWPixelBuffer.h"

#include "platform/runtime/PNNumbers.h"

#include <algorithm>

namespace {

/// Rounding errors below this do not make a rectangle touch another pixel.
constexpr double tolerance = 1e-6;

/// Far enough for any window, and near enough for sums of coordinates not to overflow.
int coordinate(double value) {
    // Clamped before the cast, which is undefined for values outside the range of int.
    return static_cast<int>(PNClamp(value, -(1 << 24), 1 << 24));
}

DWPixelRect rectWithEdges(int left, int top, int right, int bottom) {
    return right > left && bottom > top ? DWPixelRect{left, top, right - left, bottom - top} : DWPixelRect{};
}

} // namespace

DWPixelRect DWPixelRect::enclosing(const DWRect& rect) {
    if (!rect.isFinite() || rect.isEmpty())
        return {};
    // Edges at 0.3 and 2.0000001 give pixels 0 to 2, not 3.
    const auto low = [](double value) { return coordinate(std::floor(value + tolerance)); };
    const auto high = [](double value) { return coordinate(std::ceil(value - tolerance)); };
    return rectWithEdges(low(rect.minX()), low(rect.minY()), high(rect.maxX()), high(rect.maxY()));
}

DWPixelRect DWPixelRect::nearest(const DWRect& rect) {
    if (!rect.isFinite())
        return {};
    // Rounds edges instead of sizes, so rectangles that share an edge still meet without a gap.
    // One from 0.6 to 1.4 becomes empty, as both edges round to 1.
    const auto edge = [](double value) { return coordinate(std::floor(value + 0.5 + tolerance)); };
    return rectWithEdges(edge(rect.minX()), edge(rect.minY()), edge(rect.maxX()), edge(rect.maxY()));
}

DWPixelRect DWPixelRect::intersection(const DWPixelRect& other) const {
    return rectWithEdges(std::max(x, other.x), std::max(y, other.y), std::min(right(), other.right()),
                         std::min(bottom(), other.bottom()));
}

DWPixelRect DWPixelRect::unionWith(const DWPixelRect& other) const {
    // Otherwise the position of an empty rectangle would stretch the result.
    if (isEmpty() || other.isEmpty())
        return isEmpty() ? other : *this;
    return rectWithEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                         std::max(bottom(), other.bottom()));
}
