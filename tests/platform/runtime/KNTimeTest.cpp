#include "platform/runtime/KNTime.h"

#include "platform/runtime/PNNumbers.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

TEST(KNTime, OrdersSpecialTimesAndHugeNumbers) {
    const KNTime ascending[] = {
        KNTime::negativeInfinity(), {-largest, 1},  KNTime::zero(),       {largest - 1, 90000},
        {largest, 90000},           {largest, 600}, KNTime::indefinite(), KNTime::positiveInfinity(),
        KNTime::invalid()};
    for (std::size_t a = 0; a < std::size(ascending); ++a)
        for (std::size_t b = 0; b < std::size(ascending); ++b)
            EXPECT_TRUE((ascending[a] <=> ascending[b]) == (a <=> b)) << a << " against " << b;
    EXPECT_EQ(KNTime(1, 2), KNTime(300, 600));
}

TEST(KNTime, ComputesWithoutWrappingOrLosingExactness) {
    const std::pair<KNTime, KNTime> cases[] = {
        {KNTime(1, 3) + KNTime(1, 1200), {401, 1200}},
        {KNTime(1, 1) * 0.25, {1, 4}},
        {KNTime(largest, 1) + KNTime(1, 1), KNTime::positiveInfinity()},
        {KNTime::positiveInfinity() - KNTime::positiveInfinity(), KNTime::invalid()},
        {KNTime::zero() - KNTime::positiveInfinity(), KNTime::negativeInfinity()},
        {KNTime::indefinite() + KNTime(1, 1), KNTime::indefinite()},
        {KNTime::invalid() + KNTime(1, 1), KNTime::invalid()},
        {KNTime::fromSeconds(0.1), {9000, 90000}},
        {KNTime::fromSeconds(PNNaN), KNTime::invalid()},
        {KNTime::fromSeconds(-1e300), KNTime::negativeInfinity()},
        {KNTime(-5, 10).convertedToScale(1), {-1, 1}},
        {KNTime(-1, 10).convertedToScale(1, KNRounding::Down), {-1, 1}},
        {KNTime(-9, 10).convertedToScale(1, KNRounding::Up), KNTime::zero()},
        {KNTime(1, 10).convertedToScale(0), KNTime::invalid()},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected) << actual.description() << " is not " << expected.description();
    EXPECT_NEAR(KNTime::fromSeconds(1e15).seconds(), 1e15, 1);
}

TEST(KNTimeRange, IsHalfOpenAndMapsLinearly) {
    const KNTimeRange range{{2, 1}, {4, 1}};
    EXPECT_TRUE(range.contains({2, 1}));
    EXPECT_FALSE(range.contains({6, 1}));
    EXPECT_EQ(range.intersection({{5, 1}, KNTime::positiveInfinity()}), (KNTimeRange{{5, 1}, {1, 1}}));
    EXPECT_TRUE(range.intersection({{6, 1}, {1, 1}}).isEmpty());
    EXPECT_EQ(range.mapTime({3, 1}, {KNTime::zero(), {1, 1}}), KNTime(1, 4));
    EXPECT_FALSE(KNTimeRange::fromTimeToTime({2, 1}, {1, 1}).isValid());
}

} // namespace
