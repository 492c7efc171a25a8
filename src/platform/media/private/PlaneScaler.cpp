#include "platform/media/private/PlaneScaler.h"

#include <algorithm>
#include <array>
#include <libyuv.h>
#include <vector>

#ifdef __x86_64__
#include <immintrin.h>

// Fitting video to a window is the player's largest cost after decoding, and most of it is the filtering along rows,
// which libyuv does two samples at a time. As every row is sampled alike, a table of byte shuffles does eight.

namespace {

/// Where a target sample lies in the source: between the samples `index` and `index + 1`.
struct Position {
    Position(int targetIndex, int targetCount, int sourceCount) {
        const double exact = std::clamp((targetIndex + 0.5) * sourceCount / targetCount - 0.5, 0.0, sourceCount - 1.0);
        index = std::min(static_cast<int>(exact), sourceCount - 2);
        fraction = exact - index;
    }

    int index;
    double fraction;
};

/// Makes eight samples from the sixteen that begin at `start`.
struct Group {
    static constexpr int count = 8;
    static constexpr int weightBits = 6;

    std::array<std::uint8_t, 16> neighbours;
    std::array<std::int8_t, 16> weights;
    int start;
};

std::vector<Group> planRow(int sourceWidth, int targetWidth) {
    std::vector<Group> groups((targetWidth + Group::count - 1) / Group::count);
    int x = 0;
    for (Group& group : groups) {
        group.start = std::min(Position(x, targetWidth, sourceWidth).index, sourceWidth - 16);
        for (int pair = 0; pair < 16; pair += 2, ++x) {
            const Position position(x, targetWidth, sourceWidth);
            const int weight = static_cast<int>(position.fraction * (1 << Group::weightBits) + 0.5);
            group.neighbours[pair] = position.index - group.start;
            group.neighbours[pair + 1] = position.index - group.start + 1;
            group.weights[pair] = static_cast<std::int8_t>((1 << Group::weightBits) - weight);
            group.weights[pair + 1] = static_cast<std::int8_t>(weight);
        }
    }
    return groups;
}

/// Writes whole groups, so up to seven bytes beyond the row's width.
[[gnu::target("ssse3")]] void filterRow(const std::uint8_t* source, const std::vector<Group>& groups,
                                        std::uint8_t* target) {
    const __m128i divisor = _mm_set1_epi16(1 << (15 - Group::weightBits));
    for (const Group& group : groups) {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + group.start));
        const __m128i neighbours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group.neighbours.data()));
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group.weights.data()));
        const __m128i sums =
            _mm_mulhrs_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(samples, neighbours), weights), divisor);
        _mm_storeu_si64(target, _mm_packus_epi16(sums, sums));
        target += Group::count;
    }
}

bool scaleByTable(const Plane& source, const Plane& target) {
    const bool hasRoomForGroups = target.stride >= (target.width + Group::count - 1) / Group::count * Group::count;
    if (source.width < 16 || source.height < 2 || source.width >= 2 * target.width || !hasRoomForGroups ||
        !__builtin_cpu_supports("ssse3"))
        return false;

    const std::vector<Group> groups = planRow(source.width, target.width);
    std::vector<std::uint8_t> row(source.width);
    for (int y = 0; y < target.height; ++y) {
        const Position position(y, target.height, source.height);
        const std::uint8_t* upper = source.data + std::ptrdiff_t{source.stride} * position.index;
        libyuv::InterpolatePlane(upper, 0, upper + source.stride, 0, row.data(), 0, source.width, 1,
                                 std::min(static_cast<int>(position.fraction * 256), 255));
        filterRow(row.data(), groups, target.data + std::ptrdiff_t{target.stride} * y);
    }
    return true;
}

} // namespace
#endif

void scalePlane(const Plane& source, const Plane& target) {
#ifdef __x86_64__
    if (scaleByTable(source, target))
        return;
#endif
    // Below half the size, bilinear filtering would skip pixels and shimmer.
    const auto filter = target.width * 2 < source.width ? libyuv::kFilterBox : libyuv::kFilterBilinear;
    libyuv::ScalePlane(source.data, source.stride, source.width, source.height, target.data, target.stride,
                       target.width, target.height, filter);
}
