#pragma once

#include <string>

// Plane geometry in points. The y axis points up unless a view or layer says that it is flipped.

struct DWPoint {
    constexpr DWPoint operator+(DWPoint other) const { return {x + other.x, y + other.y}; }
    constexpr DWPoint operator-(DWPoint other) const { return {x - other.x, y - other.y}; }
    bool operator==(const DWPoint&) const = default;
    std::string description() const;

    double x = 0;
    double y = 0;
};

struct DWSize {
    /// Also true when a side is NaN.
    constexpr bool isEmpty() const { return !(width > 0 && height > 0); }
    bool operator==(const DWSize&) const = default;
    std::string description() const;

    double width = 0;
    double height = 0;
};

struct PNEdgeInsets {
    bool operator==(const PNEdgeInsets&) const = default;

    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

enum class PNRectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

struct DWRect {
    constexpr DWRect() = default;
    constexpr DWRect(DWPoint origin, DWSize size) : origin(origin), size(size) {}
    constexpr DWRect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    constexpr double minX() const { return origin.x; }
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double maxX() const { return origin.x + size.width; }
    constexpr double minY() const { return origin.y; }
    constexpr double midY() const { return origin.y + size.height / 2; }
    constexpr double maxY() const { return origin.y + size.height; }
    constexpr DWPoint center() const { return {midX(), midY()}; }

    constexpr bool isEmpty() const { return size.isEmpty(); }
    bool isFinite() const;
    /// The minimum edges belong to the rectangle, the maximum ones do not.
    constexpr bool contains(DWPoint point) const {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    constexpr bool contains(const DWRect& other) const {
        return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
    }
    bool intersects(const DWRect& other) const { return !intersection(other).isEmpty(); }

    constexpr DWRect offsetBy(double dx, double dy) const { return {origin + DWPoint{dx, dy}, size}; }
    constexpr DWRect insetBy(double dx, double dy) const { return insetBy({dy, dx, dy, dx}); }
    constexpr DWRect insetBy(const PNEdgeInsets& insets) const {
        return {minX() + insets.left, minY() + insets.bottom, width() - insets.left - insets.right,
                height() - insets.top - insets.bottom};
    }
    /// The zero rectangle when the two do not overlap.
    DWRect intersection(const DWRect& other) const;
    /// An empty rectangle adds nothing.
    DWRect unionWith(const DWRect& other) const;
    /// The smallest rectangle with whole-number edges that contains this one.
    DWRect integral() const;

    bool operator==(const DWRect&) const = default;
    std::string description() const;

    DWPoint origin;
    DWSize size;
};
