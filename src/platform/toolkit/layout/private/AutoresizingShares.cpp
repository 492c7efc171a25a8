/*
 * Splits a change of the superview's length among a view's near margin, its length and its far
 * margin, in proportion to their present sizes.
 */
#include "platform/toolkit/layout/private/AutoresizingShares.h"

#include <array>
#include <cmath>

AutoresizingShares::AutoresizingShares(PNAutoresizingMask mask, const DWRect& frame, DWSize size,
                                       PNLayoutOrientation axis) {
    const bool isHorizontal = axis == PNLayoutOrientation::Horizontal;
    // Bits 0 to 2 serve the horizontal axis and bits 3 to 5 the vertical one.
    const unsigned flexibleParts = static_cast<unsigned>(mask) >> (isHorizontal ? 0 : 3);
    std::array weights = isHorizontal ? std::array{frame.minX(), frame.width(), size.width - frame.maxX()}
                                      : std::array{frame.minY(), frame.height(), size.height - frame.maxY()};
    const auto isFlexible = [&](unsigned part) { return (flexibleParts >> part & 1) != 0; };
    const auto total = [&] { return weights[0] + weights[1] + weights[2]; };

    for (unsigned part = 0; part < weights.size(); ++part)
        weights[part] = isFlexible(part) ? std::fmax(weights[part], 0) : 0;
    // Parts that have no length yet share alike.
    if (total() == 0)
        for (unsigned part = 0; part < weights.size(); ++part)
            weights[part] = isFlexible(part) ? 1 : 0;
    // With weights 0, 60 and 20 the origin takes 0 and the length 0.75. If nothing is flexible,
    // both shares stay 0.
    if (total() > 0 && std::isfinite(total())) {
        origin = weights[0] / total();
        length = weights[1] / total();
    }
}
