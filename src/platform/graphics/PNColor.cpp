/*
 * Derives new colors by replacing the alpha or mixing two colors, treating the light and dark
 * variants separately.
 */
#include "platform/graphics/PNColor.h"

#include "platform/runtime/PNFormat.h"

#include <cmath>

namespace {

PNColor blend(const PNColor& from, const PNColor& to, double fraction) {
    const double alpha = std::lerp(from.alpha(), to.alpha(), fraction);
    // Weights by alpha, so a clear color adds no tint: halfway from clear black to opaque red is
    // red at alpha 0.5. The plain fraction avoids dividing by zero.
    const double share = alpha > 0 ? to.alpha() * fraction / alpha : fraction;
    return {std::lerp(from.red(), to.red(), share), std::lerp(from.green(), to.green(), share),
            std::lerp(from.blue(), to.blue(), share), alpha};
}

} // namespace

PNColor PNColor::colorWithAlphaComponent(double alpha) const {
    PNColor color = *this;
    color._light.alpha = color._dark.alpha = alpha;
    return color;
}

PNColor PNColor::blendedColor(double fraction, const PNColor& other) const {
    return semantic(blend(*this, other, fraction),
                    blend(resolved(DWColorScheme::Dark), other.resolved(DWColorScheme::Dark), fraction));
}

std::string PNColor::description() const {
    return PNFormat("rgba(%.3g, %.3g, %.3g, %.3g)", red(), green(), blue(), alpha());
}
