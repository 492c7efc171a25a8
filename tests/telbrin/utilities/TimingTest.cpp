/*
 * Runs timers on a clock moved by hand, and checks value timings, which map a time stamp to a
 * value along a line.
 */
#include "platform/runtime/PNNumbers.h"
#include "support/runtime/TestClock.h"
#include "telbrin/utilities/TLTimer.h"
#include "telbrin/utilities/TLValueTiming.h"

#include <gtest/gtest.h>

TEST(Timer, RunsOnceOrUntilItEnds) {
    TestClock clock;
    int once = 0, cancelled = 0, repeated = 0;
    const auto oneShot = PNMake<TLTimer>(
        1.0, PNQueue::main(), [&] { ++once; }, false);
    const auto invalidated = PNMake<TLTimer>(
        1.0, PNQueue::main(), [&] { ++cancelled; }, true);
    std::shared_ptr<TLTimer> repeating;
    // Drops the test's pointer to the timer from inside the timer's own call, so the third run has
    // to be the last although the clock moves on far enough for more.
    const auto releaseOnThirdRun = [&] {
        if (++repeated == 3)
            repeating.reset();
    };
    repeating = PNMake<TLTimer>(1.0, PNQueue::main(), releaseOnThirdRun, true);

    clock.advance(0.9);
    EXPECT_EQ(once + repeated, 0);
    invalidated->invalidate();
    invalidated->invalidate();
    clock.advance(10);
    EXPECT_EQ(std::tuple(once, cancelled, repeated), std::tuple(1, 0, 3));
    EXPECT_FALSE(clock.hasTimers());
}

TEST(ValueTiming, FollowsItsLine) {
    const TLValueTiming timing(10, 100, 2);
    // (103 - 100) * 2 + 10 = 16, and the next line goes back the same way; a rate of NaN keeps the
    // value at 10.
    EXPECT_EQ(timing.valueForTimeStamp(103), 16);
    EXPECT_EQ(timing.timeStampForValue(16), 103);
    EXPECT_EQ(TLValueTiming(10, 100, PNNaN).valueForTimeStamp(103), 10);

    TestClock clock;
    const TLValueTiming rewinding(10, TLValueTiming::currentTimeStamp(), -1);
    clock.advance(4);
    EXPECT_NEAR(rewinding.currentValue(), 6, 1e-6);
}

TEST(ValueTiming, TheSameLineIsEqualAndHashesAlike) {
    // Pairs may differ in their numbers and still be one line: (10, 100, 1) and (12, 102, 1) both
    // give the time stamp less 90. Rates of 0 and NaN both stand still, and two NaN values are
    // equal whatever the rest.
    const std::pair<TLValueTiming, TLValueTiming> equals[] = {{{10, 100, 1}, {12, 102, 1}},
                                                              {{5, 1, 0}, {5, 2, PNNaN}},
                                                              {{PNNaN, 1, 1}, {PNNaN, 2, 4}},
                                                              {{-3, 0, -1}, {-4, 1, -1}},
                                                              {{PNInfinity, 1, 0}, {PNInfinity, 2, 0}}};
    for (const auto& [a, b] : equals) {
        EXPECT_EQ(a, b) << a.description();
        EXPECT_EQ(a.hash(), b.hash()) << a.description();
    }
    EXPECT_NE(TLValueTiming(0, 100, 1), TLValueTiming(0, 100, 2));
    EXPECT_NE(TLValueTiming(PNNaN, 0, 0), TLValueTiming(0, 0, 0));
}
