/*
 * Scales one smooth brightness pattern to equal, smaller, larger and unevenly stretched sizes,
 * then compares each sample with the formula evaluated at the new size. A shift of the picture
 * would show as an error on its slopes.
 */
#include "platform/media/private/PlaneScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(PlaneScaler, KeepsASmoothPictureInPlaceAtAnySize) {
    // In fractions of the size, so that it is the same picture whatever the number of samples.
    const auto brightness = [](int x, int y, const Plane& plane) {
        // The half puts each sample at its centre. Values stay within 128 ± 120, so they fit a
        // byte.
        return 128 + 80 * std::cos(3 * M_PI * (x + 0.5) / plane.width) + 40 * std::cos(M_PI * (y + 0.5) / plane.height);
    };
    std::vector<std::uint8_t> sourceSamples(150 * 60);
    const Plane source{sourceSamples.data(), 150, 150, 60};
    for (int i = 0; i < 150 * 60; ++i)
        sourceSamples[i] = static_cast<std::uint8_t>(std::lround(brightness(i % 150, i / 150, source)));

    for (const auto& [width, height] : {std::pair{150, 60}, {100, 40}, {75, 30}, {77, 91}, {149, 31}, {431, 173}}) {
        // Rounded up to a multiple of 8: a width of 77 gets rows of 80.
        const int stride = (width + 7) / 8 * 8;
        std::vector<std::uint8_t> samples(static_cast<std::size_t>(stride * height));
        const Plane target{samples.data(), stride, width, height};
        scalePlane(source, target);

        double worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                worst = std::max(worst, std::abs(samples[y * stride + x] - brightness(x, y, target)));
        }
        EXPECT_LT(worst, 1.6) << width << " × " << height;
    }
}
