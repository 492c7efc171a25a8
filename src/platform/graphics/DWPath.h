#pragma once

#include "platform/graphics/DWAffineTransform.h"

#include <optional>
#include <string_view>
#include <vector>

/// An outline of lines and curves: a plain value, for any thread. Points that are not finite are left out.
class DWPath {
public:
    struct Element {
        enum class Kind { Move, Line, Curve, Close };
        bool operator==(const Element&) const = default;

        Kind kind;
        DWPoint point = {};
        DWPoint control1 = {};
        DWPoint control2 = {};
    };

    static DWPath rect(const DWRect& rect);
    /// The radius is limited to half the shorter side.
    static DWPath roundedRect(const DWRect& rect, double radius);
    static DWPath oval(const DWRect& rect);
    /// Reads the absolute commands M, L, C and Z of SVG path data. Nothing when there is anything else.
    static std::optional<DWPath> parse(std::string_view data);

    DWPath& moveTo(DWPoint point);
    DWPath& lineTo(DWPoint point);
    DWPath& curveTo(DWPoint point, DWPoint control1, DWPoint control2);
    /// A line to the start of the arc, then the arc. Angles are radians; clockwise means toward smaller angles.
    DWPath& addArc(DWPoint center, double radius, double startAngle, double endAngle, bool clockwise);
    /// Heads for `corner` and rounds it off, so as to go on toward `next`.
    DWPath& addArcToPoint(DWPoint corner, DWPoint next, double radius);
    DWPath& addPath(const DWPath& other);
    DWPath& close();

    bool isEmpty() const { return _elements.empty(); }
    const std::vector<Element>& elements() const { return _elements; }
    /// Holds the control points too.
    DWRect boundingBox() const;
    DWPath applying(const DWAffineTransform& transform) const;

    bool operator==(const DWPath&) const = default;

private:
    std::vector<Element> _elements;
};
