/*
 * Builds outlines as a flat list of elements in which the last element's point is the current
 * point. The ready-made shapes, arcs, parsed data and transformed copies are assembled from the
 * same small steps: move, line, curve and close. Those steps drop points that are not finite and
 * turn the first drawn point into a Move, so a path that is not empty starts with one. Closing
 * depends on that Move, and rounding a corner depends on the current point.
 */
#include "platform/graphics/DWPath.h"

#include "platform/runtime/PNNumbers.h"

#include <algorithm>
#include <charconv>
#include <numbers>

namespace {

using Kind = DWPath::Element::Kind;
constexpr double pi = std::numbers::pi;

bool isFinite(DWPoint point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

DWPoint polar(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// When nothing but separators is left, the search returns npos, and the minimum turns that into
// removing the whole rest.
void skipSeparators(std::string_view& data) {
    data.remove_prefix(std::min(data.find_first_not_of(" ,\t\r\n"), data.size()));
}

// Numbers need no separator between them: "1-2" reads as 1 and then -2. The finite check is needed
// because from_chars also accepts "inf" and "nan".
bool readNumber(std::string_view& data, double& number) {
    const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), number);
    data.remove_prefix(end - data.data());
    skipSeparators(data);
    return error == std::errc() && std::isfinite(number);
}

bool readPoint(std::string_view& data, DWPoint& point) {
    return readNumber(data, point.x) && readNumber(data, point.y);
}

} // namespace

DWPath DWPath::rect(const DWRect& rect) {
    DWPath path;
    // Checked as a whole, because the steps below would drop single corners and leave a broken
    // outline.
    if (rect.isFinite()) {
        path.moveTo(rect.origin).lineTo({rect.maxX(), rect.minY()});
        path.lineTo({rect.maxX(), rect.maxY()}).lineTo({rect.minX(), rect.maxY()}).close();
    }
    return path;
}

DWPath DWPath::roundedRect(const DWRect& rect, double radius) {
    if (rect.isEmpty())
        return {};
    radius = PNClamp(radius, 0, std::fmin(rect.width(), rect.height()) / 2);
    if (radius == 0)
        return DWPath::rect(rect);
    // The corners of this inset rectangle are the centers of the arcs. For 100 by 40 and a radius
    // of 30, the radius becomes 20 and the centers span 60 by 0, so both ends are half circles.
    const DWRect centers = rect.insetBy(radius, radius);
    DWPath path;
    // Each arc begins with a line from the end of the one before, which draws the straight sides;
    // closing draws the last.
    path.addArc({centers.maxX(), centers.minY()}, radius, -pi / 2, 0, false);
    path.addArc({centers.maxX(), centers.maxY()}, radius, 0, pi / 2, false);
    path.addArc({centers.minX(), centers.maxY()}, radius, pi / 2, pi, false);
    path.addArc(centers.origin, radius, pi, pi * 1.5, false);
    return path.close();
}

DWPath DWPath::oval(const DWRect& rect) {
    if (rect.isEmpty())
        return {};
    DWPath circle;
    // A circle of diameter 1 around the origin, so that the sides of the rectangle serve directly
    // as scale factors.
    circle.addArc({}, 0.5, 0, 2 * pi, false).close();
    return circle.applying({rect.width(), 0, 0, rect.height(), rect.midX(), rect.midY()});
}

// Each group of coordinates needs its own letter: in "M 0 0 10 10" the second group is taken for a
// command and fails. Empty data gives an empty path, not a failure.
std::optional<DWPath> DWPath::parse(std::string_view data) {
    DWPath path;
    skipSeparators(data);
    while (!data.empty()) {
        const char command = data.front();
        data.remove_prefix(1);
        skipSeparators(data);
        DWPoint point, control1, control2;
        if (command == 'M' && readPoint(data, point))
            path.moveTo(point);
        else if (command == 'L' && readPoint(data, point))
            path.lineTo(point);
        else if (command == 'C' && readPoint(data, control1) && readPoint(data, control2) && readPoint(data, point))
            path.curveTo(point, control1, control2);
        else if (command == 'Z')
            path.close();
        else
            return std::nullopt;
    }
    return path;
}

DWPath& DWPath::moveTo(DWPoint point) {
    if (isFinite(point))
        _elements.push_back({Kind::Move, point});
    return *this;
}

DWPath& DWPath::lineTo(DWPoint point) {
    if (isFinite(point))
        _elements.push_back({isEmpty() ? Kind::Move : Kind::Line, point});
    return *this;
}

// On an empty path there is nothing to curve from, so just the end point is kept, as a Move.
DWPath& DWPath::curveTo(DWPoint point, DWPoint control1, DWPoint control2) {
    if (isEmpty())
        return moveTo(point);
    if (isFinite(point) && isFinite(control1) && isFinite(control2))
        _elements.push_back({Kind::Curve, point, control1, control2});
    return *this;
}

DWPath& DWPath::addArc(DWPoint center, double radius, double startAngle, double endAngle, bool clockwise) {
    double sweep = clockwise ? startAngle - endAngle : endAngle - startAngle;
    if (!std::isfinite(sweep))
        return *this;
    // An end that lies behind the start is reached by going around: from pi / 2 to 0
    // counterclockwise, -pi / 2 becomes 3 pi / 2. More than a full turn is cut to one.
    sweep = sweep >= 0 ? std::fmin(sweep, 2 * pi) : std::fmod(sweep, 2 * pi) + 2 * pi;

    // One curve follows up to a quarter of a circle closely.
    const int count = static_cast<int>(std::ceil(sweep / (pi / 2) - 1e-9));
    // Negative when clockwise. A sweep of 0 has no curves, and the maximum then avoids dividing by
    // zero.
    const double step = (clockwise ? -sweep : sweep) / std::max(count, 1);
    // The length of the control handles that makes a cubic curve follow the arc, about 0.552 of
    // the radius for a quarter circle. It shares the sign of the step, so the same tangent formula
    // serves both directions.
    const double handle = radius * std::tan(step / 4) * 4 / 3;
    lineTo(center + polar(radius, startAngle));
    for (int index = 0; index < count; ++index) {
        const double from = startAngle + index * step;
        const DWPoint end = center + polar(radius, from + step);
        curveTo(end, center + polar(radius, from) + polar(handle, from + pi / 2),
                end - polar(handle, from + step + pi / 2));
    }
    return *this;
}

DWPath& DWPath::addArcToPoint(DWPoint corner, DWPoint next, double radius) {
    if (isEmpty())
        return moveTo(corner);
    // Also right after a Close, whose element stores the point where the subpath began.
    const DWPoint in = corner - _elements.back().point;
    const DWPoint out = next - corner;
    // The signed angle between the two directions, from their cross and dot products. Positive
    // turns toward larger angles.
    const double turn = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
    // Straight on, straight back or a corner equal to one of its neighbors leaves nothing to
    // round.
    if (std::abs(std::sin(turn)) < 1e-9 || !(radius > 0))
        return lineTo(corner);

    const double heading = std::atan2(in.y, in.x);
    const double startAngle = heading - std::copysign(pi / 2, turn);
    // From (0, 0) around (10, 0) toward (10, 10) with radius 4, the turn is pi / 2, the arc starts
    // at (6, 0), its center is (6, 4) and it ends at (10, 4).
    const DWPoint start = corner - polar(radius * std::tan(std::abs(turn) / 2), heading);
    return addArc(start - polar(radius, startAngle), radius, startAngle, startAngle + turn, turn < 0);
}

DWPath& DWPath::addPath(const DWPath& other) {
    // Copied first, since `other` may be this very path and inserting can move its elements.
    const std::vector<Element> added = other._elements;
    _elements.insert(_elements.end(), added.begin(), added.end());
    return *this;
}

DWPath& DWPath::close() {
    // The latest Move begins the current subpath. Its point is stored so that whatever follows
    // continues from there.
    const auto start = std::find_if(_elements.rbegin(), _elements.rend(),
                                    [](const Element& element) { return element.kind == Kind::Move; });
    if (start != _elements.rend())
        _elements.push_back({Kind::Close, start->point});
    return *this;
}

DWRect DWPath::boundingBox() const {
    if (isEmpty())
        return {};
    // Starts from a real point, not from zero, which would pull the origin into the box.
    DWPoint low = _elements.front().point;
    DWPoint high = low;
    const auto include = [&](DWPoint point) {
        low = {std::fmin(low.x, point.x), std::fmin(low.y, point.y)};
        high = {std::fmax(high.x, point.x), std::fmax(high.y, point.y)};
    };
    for (const Element& element : _elements) {
        include(element.point);
        // Other kinds leave their control points at zero, so those must not count.
        if (element.kind == Kind::Curve) {
            include(element.control1);
            include(element.control2);
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Rebuilt step by step, so that points which the transform makes infinite are dropped and each
// Close picks up its transformed start.
DWPath DWPath::applying(const DWAffineTransform& transform) const {
    DWPath path;
    for (const auto& [kind, point, control1, control2] : _elements) {
        if (kind == Kind::Move)
            path.moveTo(transform.apply(point));
        else if (kind == Kind::Line)
            path.lineTo(transform.apply(point));
        else if (kind == Kind::Curve)
            path.curveTo(transform.apply(point), transform.apply(control1), transform.apply(control2));
        else
            path.close();
    }
    return path;
}
