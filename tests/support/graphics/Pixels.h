#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/graphics/DWImage.h"

#include <gmock/gmock.h>

inline void PrintTo(const PNColor& color, std::ostream* stream) {
    *stream << color.description();
}

inline void PrintTo(const DWPixelRect& rect, std::ostream* stream) {
    *stream << rect.description();
}

/// Matches a colour whose premultiplied components are all within `tolerance` of those of `expected`.
testing::Matcher<PNColor> IsColor(const PNColor& expected, double tolerance = 0.02);

/// What `draw` makes of clear pixels.
std::shared_ptr<DWImage> drawnImage(int width, int height, const std::function<void(DWContext&)>& draw,
                                    double scale = 1, bool isFlipped = false);

/// The smallest rectangle that holds all pixels which are not clear.
DWPixelRect inkBounds(const DWImage& image);
/// The largest difference between any two corresponding channels, from 0 to 255.
int largestDifference(const DWPixelBuffer& first, const DWPixelBuffer& second);
