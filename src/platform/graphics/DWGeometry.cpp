#include "platform/graphics/DWGeometry.h"

#include "platform/runtime/PNFormat.h"

#include <cmath>

namespace {

DWRect rectWithEdges(double minX, double minY, double maxX, double maxY) {
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

std::string DWPoint::description() const {
    return PNFormat("{%g, %g}", x, y);
}

std::string DWSize::description() const {
    return PNFormat("{%g, %g}", width, height);
}

bool DWRect::isFinite() const {
    return std::isfinite(maxX()) && std::isfinite(maxY());
}

DWRect DWRect::intersection(const DWRect& other) const {
    if (isEmpty() || other.isEmpty())
        return {};
    const DWRect overlap = rectWithEdges(std::fmax(minX(), other.minX()), std::fmax(minY(), other.minY()),
                                         std::fmin(maxX(), other.maxX()), std::fmin(maxY(), other.maxY()));
    return overlap.isEmpty() ? DWRect{} : overlap;
}

DWRect DWRect::unionWith(const DWRect& other) const {
    if (isEmpty() || other.isEmpty())
        return isEmpty() ? other : *this;
    return rectWithEdges(std::fmin(minX(), other.minX()), std::fmin(minY(), other.minY()),
                         std::fmax(maxX(), other.maxX()), std::fmax(maxY(), other.maxY()));
}

DWRect DWRect::integral() const {
    return rectWithEdges(std::floor(minX()), std::floor(minY()), std::ceil(maxX()), std::ceil(maxY()));
}

std::string DWRect::description() const {
    return PNFormat("{%@, %@}", origin, size);
}
