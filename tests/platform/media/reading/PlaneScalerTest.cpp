#include "platform/media/private/PlaneScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(PlaneScaler, ASlopeStaysTheSameSlopeAtEverySize) {
    constexpr int width = 101;
    constexpr int height = 25;
    std::vector<std::uint8_t> source;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.push_back(2 * x + 2 * y);

    for (const int targetWidth : {51, 64, 67, 100, 102, 333}) {
        const int targetHeight = targetWidth / 4;
        const int stride = (targetWidth + 7) / 8 * 8;
        std::vector<std::uint8_t> target(std::size_t(stride) * targetHeight);
        scalePlane({source.data(), width, width, height}, {target.data(), stride, targetWidth, targetHeight});

        const auto inSource = [](int index, int count, int sourceCount) {
            return std::clamp((index + 0.5) * sourceCount / count - 0.5, 0.0, sourceCount - 1.0);
        };
        for (int y = 0; y < targetHeight; ++y)
            for (int x = 0; x < targetWidth; ++x)
                ASSERT_NEAR(target[y * stride + x],
                            2 * inSource(x, targetWidth, width) + 2 * inSource(y, targetHeight, height), 2.5)
                    << x << ", " << y << " at the width " << targetWidth;
    }
}

} // namespace
