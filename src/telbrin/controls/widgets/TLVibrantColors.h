#pragma once

#include "platform/graphics/PNColor.h"

/// The greys of the scrubber and its kin. They are *vibrant*: white of some opacity, which lightens the blurred
/// picture behind the controls by that much, and so reads the same over any video. In the light appearance they
/// darken it. Ask again at every drawing, since they follow the user's wish for more contrast.
struct TLVibrantColors {
    static TLVibrantColors current();
    /// The colour that differs from its ground by a grey level from 0 to 255.
    static PNColor gray(int level);

    PNColor played;
    PNColor remaining;
    PNColor knob;
    bool hasIncreasedContrast = false;
};
