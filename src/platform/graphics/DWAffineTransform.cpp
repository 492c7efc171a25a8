#include "platform/graphics/DWAffineTransform.h"

#include "platform/runtime/PNFormat.h"

#include <cmath>

DWAffineTransform DWAffineTransform::rotation(double radians) {
    const auto snapped = [](double value) { return std::abs(value) < 1e-12 ? 0 : value; };
    const double sine = snapped(std::sin(radians));
    const double cosine = snapped(std::cos(radians));
    return {cosine, sine, -sine, cosine, 0, 0};
}

DWAffineTransform DWAffineTransform::inverted() const {
    const double det = determinant();
    if (!std::isnormal(det))
        return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

DWRect DWAffineTransform::apply(const DWRect& rect) const {
    const DWPoint corner = apply(rect.origin);
    const DWSize across = apply(DWSize{rect.width(), 0});
    const DWSize up = apply(DWSize{0, rect.height()});
    return {corner.x + std::fmin(across.width, 0) + std::fmin(up.width, 0),
            corner.y + std::fmin(across.height, 0) + std::fmin(up.height, 0),
            std::abs(across.width) + std::abs(up.width), std::abs(across.height) + std::abs(up.height)};
}

std::string DWAffineTransform::description() const {
    return PNFormat("[%g, %g, %g, %g, %g, %g]", a, b, c, d, tx, ty);
}
