#pragma once

#include "platform/graphics/DWGeometry.h"

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty). The default one is the identity.
struct DWAffineTransform {
    static constexpr DWAffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr DWAffineTransform scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    /// From the x axis toward the y axis. Quarter turns are exact.
    static DWAffineTransform rotation(double radians);

    /// This transform, and after it `next`.
    constexpr DWAffineTransform then(const DWAffineTransform& next) const {
        const DWPoint origin = next.apply(DWPoint{tx, ty});
        return {a * next.a + b * next.c,
                a * next.b + b * next.d,
                c * next.a + d * next.c,
                c * next.b + d * next.d,
                origin.x,
                origin.y};
    }
    /// The identity when there is no inverse.
    DWAffineTransform inverted() const;

    constexpr DWPoint apply(DWPoint point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    /// Leaves the translation out. The sides may come out negative.
    constexpr DWSize apply(DWSize size) const {
        return {a * size.width + c * size.height, b * size.width + d * size.height};
    }
    /// The smallest rectangle that holds the transformed one.
    DWRect apply(const DWRect& rect) const;

    /// Neither rotates nor shears.
    constexpr bool isAxisAligned() const { return b == 0 && c == 0; }
    constexpr double determinant() const { return a * d - b * c; }

    bool operator==(const DWAffineTransform&) const = default;
    std::string description() const;

    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
};
