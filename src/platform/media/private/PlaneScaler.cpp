#include "platform/media/private/PlaneScaler.h"

#include <algorithm>
#include <array>
#include <libyuv.h>
#include <vector>

#ifdef __x86_64__
#include <tmmintrin.h>

// libyuv filters a row two samples at a time, which costs a fifth of all the time that playing in a window takes.
// Down to half the size, eight target samples come from sixteen neighbouring ones, so one shuffle gathers them.

namespace {

constexpr int groupLength = 8;
constexpr int weightBits = 6;

/// The two source samples between which a target sample lies: the first, and the second's share in 256ths.
struct Position {
    int index;
    int share;
};

Position sourcePosition(int targetIndex, int sourceLength, int targetLength) {
    const std::int64_t centre = (2 * std::int64_t{targetIndex} + 1) * sourceLength * 128 / targetLength - 128;
    const std::int64_t position = std::clamp<std::int64_t>(centre, 0, (sourceLength - 1) * std::int64_t{256});
    return {static_cast<int>(position >> 8), static_cast<int>(position & 255)};
}

/// How to make eight target samples: for each, two offsets from `start` and their weights.
struct Group {
    std::array<std::uint8_t, 2 * groupLength> offsets;
    std::array<std::uint8_t, 2 * groupLength> weights;
    int start;
};

std::vector<Group> makeGroups(int sourceWidth, int targetWidth) {
    std::vector<Group> groups((targetWidth + groupLength - 1) / groupLength);
    for (int x = 0; x < targetWidth; ++x) {
        const auto [index, share] = sourcePosition(x, sourceWidth, targetWidth);
        Group& group = groups[x / groupLength];
        const int slot = x % groupLength * 2;
        if (slot == 0)
            group.start = index;
        group.offsets[slot] = index - group.start;
        group.offsets[slot + 1] = index - group.start + 1;
        group.weights[slot + 1] = (share + 2) >> (8 - weightBits);
        group.weights[slot] = (1 << weightBits) - group.weights[slot + 1];
    }
    return groups;
}

/// Reads and writes whole groups, so both rows need room after their ends.
[[gnu::target("ssse3")]] void filterRow(const std::uint8_t* source, const std::vector<Group>& groups,
                                        std::uint8_t* target) {
    const auto load = [](const void* bytes) { return _mm_loadu_si128(static_cast<const __m128i*>(bytes)); };
    const __m128i roundingShift = _mm_set1_epi16(1 << (15 - weightBits));
    for (const Group& group : groups) {
        const __m128i pairs = _mm_shuffle_epi8(load(source + group.start), load(&group.offsets));
        const __m128i samples = _mm_mulhrs_epi16(_mm_maddubs_epi16(pairs, load(&group.weights)), roundingShift);
        _mm_storeu_si64(target, _mm_packus_epi16(samples, samples));
        target += groupLength;
    }
}

/// False when it cannot be done this way.
bool scaleByShuffling(const Plane& source, const Plane& target) {
    const std::vector<Group> groups = makeGroups(source.width, target.width);
    if (!__builtin_cpu_supports("ssse3") || target.stride < std::ssize(groups) * groupLength)
        return false;

    std::vector<std::uint8_t> row(source.width + 2 * groupLength);
    for (int y = 0; y < target.height; ++y) {
        const auto [index, share] = sourcePosition(y, source.height, target.height);
        const std::uint8_t* upper = source.data + std::ptrdiff_t{index} * source.stride;
        libyuv::InterpolatePlane(upper, 0, share ? upper + source.stride : upper, 0, row.data(), 0, source.width, 1,
                                 share);
        filterRow(row.data(), groups, target.data + std::ptrdiff_t{y} * target.stride);
    }
    return true;
}

} // namespace
#endif

void scalePlane(const Plane& source, const Plane& target) {
    // Below half the size, bilinear filtering would skip pixels and shimmer.
    const bool isBilinear = target.width * 2 >= source.width;
#ifdef __x86_64__
    if (isBilinear && scaleByShuffling(source, target))
        return;
#endif
    libyuv::ScalePlane(source.data, source.stride, source.width, source.height, target.data, target.stride,
                       target.width, target.height, isBilinear ? libyuv::kFilterBilinear : libyuv::kFilterBox);
}
