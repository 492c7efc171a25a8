/*
 * Helps tests to draw into a bitmap and to judge the result: by colour, by the extent of what was
 * drawn, or by the largest difference between two buffers.
 */
#include "support/graphics/Pixels.h"

#include <cmath>

namespace {

// Compares components multiplied by alpha, as hue means little in a faint colour: a clear red
// matches a clear blue.
MATCHER_P2(IsNearColor, expected, tolerance, "is about " + expected.description()) {
    const auto isNear = [&](double (PNColor::*component)() const) {
        return std::abs((arg.*component)() * arg.alpha() - (expected.*component)() * expected.alpha()) <= tolerance;
    };
    return isNear(&PNColor::red) && isNear(&PNColor::green) && isNear(&PNColor::blue) &&
           std::abs(arg.alpha() - expected.alpha()) <= tolerance;
}

} // namespace

testing::Matcher<PNColor> IsColor(const PNColor& expected, double tolerance) {
    return IsNearColor(expected, tolerance);
}

std::shared_ptr<DWImage> drawnImage(int width, int height, const std::function<void(DWContext&)>& draw, double scale,
                                    bool isFlipped) {
    DWBitmap bitmap(width, height);
    {
        // The context draws into the bitmap's memory, so it must be gone before the bitmap is
        // moved.
        DWContext context(bitmap.pixels(), scale, isFlipped);
        draw(context);
    }
    return DWImage::imageWithBitmap(std::move(bitmap));
}

DWPixelRect inkBounds(const DWImage& image) {
    DWPixelRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixels().row(y)[x] != 0)
                bounds = bounds.unionWith({x, y, 1, 1});
    // Pixels at (2, 3) and (5, 3) give {2, 3, 4, 1}.
    return bounds;
}

int largestDifference(const DWPixelBuffer& first, const DWPixelBuffer& second) {
    // Buffers of different shape count as wholly different, 255 being the most that two bytes can
    // differ.
    if (first.bounds() != second.bounds())
        return 255;
    int largest = 0;
    for (int y = 0; y < first.height; ++y) {
        const std::uint8_t* a = first.address(0, y);
        const std::uint8_t* b = second.address(0, y);
        for (int index = 0; index < first.width * 4; ++index)
            largest = std::max(largest, std::abs(a[index] - b[index]));
    }
    return largest;
}
