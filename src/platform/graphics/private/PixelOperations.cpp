/*
 * Fills, copies, scales, blurs and blends buffers of premultiplied pixels, with alpha in the top
 * byte, then red, green and blue. Filling, copying, fading and each scaling step go to libyuv;
 * blurring, tinting and masking work on the packed pixels here, several channels in one integer.
 * Blurring, tinting, fading and masking change the target in place.
 */
#include "platform/graphics/private/PixelOperations.h"

#include "platform/runtime/PNNumbers.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t evenBytes = 0x00ff00ff;

/// `share` goes from 0, for `from`, to 255. Two channels are worked on at a time.
std::uint32_t mix(std::uint32_t from, std::uint32_t to, std::uint32_t share) {
    // Stretches 0 to 255 into 0 to 256, so that both ends are exact: 127 stays 127, 128 becomes
    // 129 and 255 becomes 256.
    const std::uint32_t weight = share + (share >> 7);
    // A channel reaches at most 255 * 256 + 128 = 65408, which fits its 16 bits, so nothing
    // carries into its neighbour. The added 128 rounds to nearest.
    const std::uint32_t even = (from & evenBytes) * (256 - weight) + (to & evenBytes) * weight + 0x00800080;
    const std::uint32_t odd = (from >> 8 & evenBytes) * (256 - weight) + (to >> 8 & evenBytes) * weight + 0x00800080;
    return (even >> 8 & evenBytes) | (odd & ~evenBytes);
}

void scaleBilinearly(const DWPixelBuffer& source, const DWPixelBuffer& target) {
    libyuv::ARGBScale(source.data, source.bytesPerRow, source.width, source.height, target.data, target.bytesPerRow,
                      target.width, target.height, libyuv::kFilterBilinear);
}

/// The four channels of a pixel, 16 bits apart, so that up to 257 pixels can be added in one number.
std::uint64_t spread(std::uint32_t pixel) {
    return (pixel & evenBytes) | std::uint64_t{pixel >> 8 & evenBytes} << 32;
}

std::uint32_t average(std::uint64_t sum, std::uint32_t count) {
    const auto channel = [&](int shift) {
        return (static_cast<std::uint32_t>(sum >> shift & 0xffff) + count / 2) / count;
    };
    // `spread` left blue at bit 0, red at 16, green at 32 and alpha at 48; this puts them back in
    // order.
    return channel(0) | channel(32) << 8 | channel(16) << 16 | channel(48) << 24;
}

/// Averages each pixel of a row or a column with the `reach` pixels on either side of it.
void boxBlur(std::uint32_t* first, int count, std::ptrdiff_t step, int reach, std::vector<std::uint64_t>& line) {
    // A copy is needed because the results overwrite the pixels. It has `reach` repeated edge
    // pixels at either end, and one more entry that the last step of the sliding sum reads.
    line.resize(count + 2 * reach + 1);
    for (int index = 0; index < std::ssize(line); ++index)
        line[index] = spread(first[std::clamp(index - reach, 0, count - 1) * step]);
    const int window = 2 * reach + 1;
    std::uint64_t sum = 0;
    for (int index = 0; index < window; ++index)
        sum += line[index];
    for (int index = 0; index < count; ++index) {
        first[index * step] = average(sum, window);
        // Moving the window costs the same for any reach. With reach 1, the values 0, 30, 60 are
        // extended to 0, 0, 30, 60, 60, 60; the sums 30, 90 and 150 give 10, 30 and 50.
        sum = sum - line[index] + line[index + window];
    }
}

} // namespace

std::uint32_t premultipliedPixel(const PNColor& color) {
    const double alpha = PNClamp(color.alpha(), 0, 1);
    const auto byte = [alpha](double value) {
        // Colour and alpha are rounded alike, so no channel exceeds alpha. Red at half alpha gives
        // 128 for both, 0x80800000. A semantic colour must be resolved first, as the accessors
        // give its light value.
        return static_cast<std::uint32_t>(std::lround(PNClamp(value, 0, 1) * alpha * 255));
    };
    return byte(1) << 24 | byte(color.red()) << 16 | byte(color.green()) << 8 | byte(color.blue());
}

void fillPixels(const DWPixelBuffer& target, std::uint32_t pixel) {
    libyuv::ARGBRect(target.data, target.bytesPerRow, 0, 0, target.width, target.height, pixel);
}

void copyPixels(const DWPixelBuffer& source, const DWPixelBuffer& target) {
    libyuv::ARGBCopy(source.data, source.bytesPerRow, target.data, target.bytesPerRow, target.width, target.height);
}

void scalePixels(const DWPixelBuffer& source, const DWPixelBuffer& target) {
    if (source.bounds().isEmpty() || target.bounds().isEmpty())
        return;
    // A bilinear step looks at two pixels each way, so it must not shrink by more than half.
    const int width = std::max(target.width, (source.width + 1) / 2);
    const int height = std::max(target.height, (source.height + 1) / 2);
    if (width == target.width && height == target.height) {
        scaleBilinearly(source, target);
        return;
    }
    // A side that is to grow keeps its source length until the last step, which saves work. The
    // other side shrinks in every round, so the recursion ends.
    const DWBitmap half(std::min(width, source.width), std::min(height, source.height));
    scaleBilinearly(source, half.pixels());
    scalePixels(half.pixels(), target);
}

DWBitmap scaledBitmap(const DWPixelBuffer& source, int width, int height) {
    DWBitmap bitmap(width, height);
    scalePixels(source, bitmap.pixels());
    return bitmap;
}

void blurPixels(const DWPixelBuffer& target, double radius) {
    constexpr int passCount = 3;
    // The limit holds the reach of a pass to 128 and its window to 257 pixels, the most that
    // `spread` has room for.
    const int totalReach = static_cast<int>(std::lround(PNClamp(radius, 0, 128 * passCount)));
    std::vector<std::uint64_t> line;
    for (int pass = 0; pass < passCount; ++pass) {
        // Shares the reach out without losing the remainder: 10 becomes 3, 3 and 4.
        const int reach = (totalReach + pass) / passCount;
        if (reach == 0)
            continue;
        for (int y = 0; y < target.height; ++y)
            boxBlur(target.row(y), target.width, 1, reach, line);
        // Steps down a column by the row's length in pixels, which may be more than the width.
        for (int x = 0; x < target.width; ++x)
            boxBlur(target.row(0) + x, target.height, target.bytesPerRow / 4, reach, line);
    }
}

void tintPixels(const DWPixelBuffer& target, const PNColor& color) {
    const std::uint32_t tint = premultipliedPixel(color);
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.row(y);
        // Mixing from clear scales the tint by the pixel's old alpha, so soft edges stay soft.
        for (int x = 0; x < target.width; ++x)
            row[x] = mix(0, tint, row[x] >> 24);
    }
}

void fadePixels(const DWPixelBuffer& former, const DWPixelBuffer& target, double opacity) {
    libyuv::ARGBInterpolate(former.data, former.bytesPerRow, target.data, target.bytesPerRow, target.data,
                            target.bytesPerRow, target.width, target.height,
                            static_cast<int>(PNClamp(opacity * 256 + 0.5, 0, 255)));
}

void maskPixels(const DWPixelBuffer& former, const DWPixelBuffer& target, const DWPixelBuffer& mask) {
    for (int y = 0; y < target.height; ++y) {
        const std::uint32_t* formerRow = former.row(y);
        const std::uint32_t* maskRow = mask.row(y);
        std::uint32_t* row = target.row(y);
        for (int x = 0; x < target.width; ++x)
            if (maskRow[x] < 0xff000000)
                row[x] = mix(formerRow[x], row[x], maskRow[x] >> 24);
    }
}
