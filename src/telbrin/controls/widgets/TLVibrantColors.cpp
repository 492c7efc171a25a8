#include "telbrin/controls/widgets/TLVibrantColors.h"

#include "platform/toolkit/PNApplication.h"

#include <cmath>

TLVibrantColors TLVibrantColors::current() {
    if (PNApplication::shared().accessibilityDisplayShouldIncreaseContrast())
        return {gray(211), gray(130), gray(255), true};
    return {gray(75), gray(30), gray(140), false};
}

PNColor TLVibrantColors::gray(int level) {
    // Blending with white lightens less than adding does, the more so the lighter the ground. The curve makes up for
    // that.
    const double opacity = 1 - std::pow(1 - level / 255.0, 2.5);
    return PNColor::semantic(PNColor::colorWithWhite(0, opacity), PNColor::colorWithWhite(1, opacity));
}
