#include "platform/runtime/PNKeyedArchiver.h"
#include "support/playback/ScriptedPlaybackTest.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"

using testing::ElementsAre;
using Timing = ScriptedPlaybackTest;

TEST_F(Timing, ChangesOnlyWhenTimeJumpsOrChangesItsPace) {
    startAt(12.5, 1.5);
    int changes = 0;
    auto observation = controller->observe("timing", [&] { ++changes; });
    clock.advance(10);
    EXPECT_EQ(changes, 0);
    EXPECT_NEAR(controller->timing()->currentValue(), 27.5, 1e-4);

    item().setStalled(true);
    clock.advance(10);
    EXPECT_EQ(controller->timing()->rate(), 0);
    EXPECT_NEAR(controller->timing()->currentValue(), 27.5, 1e-4);
}

TEST_F(Timing, EndTimesBoundTheRange) {
    controller->setMinTime(10);
    controller->setMaxTime(30);
    startAt(12);
    EXPECT_EQ(controller->contentDurationWithinEndTimes(), 20);
    EXPECT_EQ(controller->currentTimeWithinEndTimes(), 2);

    controller->setMinTime(PNNaN);
    item().setForwardPlaybackEndTime(KNTime::positiveInfinity());
    EXPECT_FALSE(item().reversePlaybackEndTime().isValid());
    EXPECT_EQ(controller->contentDurationWithinEndTimes(), 60);

    item().changeState([](TLPlaybackState& state) {
        state.loadedTimeRanges = state.seekableTimeRanges = {{{0, 1}, {30, 1}}, {{30, 1}, {15, 1}}};
    });
    EXPECT_THAT(controller->loadedTimeRanges(), ElementsAre(0, 0.5, 0.5, 0.25));
    EXPECT_FALSE(controller->isCompletelySeekable());
}

TEST_F(Timing, ALiveWindowIsExtrapolatedUntilItStraysOrItsStartMoves) {
    load(MediaScript::live());
    const auto expectWindow = [&](double min, double max) {
        EXPECT_NEAR(controller->minTime(), min, 1e-4);
        EXPECT_NEAR(controller->maxTime(), max, 1e-4);
    };
    controller->setMaxTime(50);
    clock.advance(2);
    expectWindow(0, 122);
    item().moveLiveWindow(0, 130);
    expectWindow(0, 122);
    item().moveLiveWindow(0, 132);
    expectWindow(0, 132);
    item().moveLiveWindow(4, 134);
    clock.advance(3);
    expectWindow(7, 137);

    startAt(20);
    controller->skipBackwardThirtySeconds();
    settle();
    controller->gotoEndOfSeekableRanges();
    settle();
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{7}, ScriptedSeek{137}));

    item().moveLiveWindow(200, 230);
    EXPECT_FALSE(controller->hasSeekableLiveStreamingContent());
    item().moveLiveWindow(300, 330.5);
    EXPECT_TRUE(controller->hasSeekableLiveStreamingContent());
}

class TimeResolver : public ScriptedPlaybackTest {
protected:
    void attach(double interval, double resolution) {
        resolver->setInterval(interval);
        resolver->setResolution(resolution);
        resolver->setPlayerController(controller);
    }

    std::shared_ptr<TLPlayerControllerTimeResolver> resolver = PNMake<TLPlayerControllerTimeResolver>();
};

TEST_F(TimeResolver, ShowsEachStepOnceAndRestsWhenPaused) {
    struct Case {
        double interval, resolution, rate;
        std::vector<double> times;
    };
    for (const Case& c : {Case{1, 0, 1, {11, 12}},
                          {1, 0, -1.5, {9, 8, 7}},
                          {1, 120, 1, {10.5, 11, 11.5, 12}},
                          {1, 10, 1, {11, 12}},
                          {PNNaN, 30, 1, {12}}}) {
        attach(c.interval, c.resolution);
        startAt(10.1, c.rate);
        std::vector<double> times;
        auto observation = resolver->observe("currentTime", [&] { times.push_back(resolver->currentTime()); });
        clock.advance(2);
        EXPECT_EQ(times, c.times);
        controller->pause();
        settle();
        EXPECT_FALSE(clock.hasTimers());
    }
}

TEST_F(TimeResolver, SettingTheTimeSeeksWithinTheStep) {
    attach(1, 120);
    controller->setMinTime(10);
    item().setHoldsSeeks(true);
    resolver->setValueForKeyPath(2.3, "targetTimeWithinEndTimes");
    settle();
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{12.3, 0.3, 0.2}));
    EXPECT_DOUBLE_EQ(resolver->remainingTargetTimeWithinEndTimes(), 47.7);
    item().finishSeek();
    settle();
    EXPECT_EQ(resolver->targetTime(), 12.5);
}

TEST_F(TimeResolver, StepsThatAreNoNumbersNeitherRaiseNorSpin) {
    for (const double interval : {0.0, PNNaN, -1.0}) {
        attach(interval, 0);
        startAt(5);
        resolver->setCurrentTime(PNNaN);
        resolver->setCurrentTime(20);
        settle();
        EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{20}));
        controller->play();
        clock.advance(1); // would never return with a period of zero
    }
}

TEST_F(TimeResolver, FollowsALiveWindowWhilePaused) {
    load(MediaScript::live());
    attach(1, 0);
    startAt(100.4);
    clock.advance(5);
    EXPECT_EQ(resolver->currentTime(), 100);
    EXPECT_NEAR(resolver->minTime(), -0.4, 1e-4);
    EXPECT_NEAR(resolver->maxTime(), 124.6, 1e-4);

    for (const auto& [time, canSkip, isAtEdge] :
         {std::tuple(20, false, false), {118, true, false}, {119, true, true}}) {
        startAt(time);
        EXPECT_EQ(resolver->isThirtySecondsBeforeCurrentTimeWithinSeekableTimeRanges(), canSkip);
        EXPECT_EQ(resolver->isCurrentTimeAtEndOfSeekableTimeRanges(), isAtEdge);
    }
    resolver->setPlayerController(nullptr);
    EXPECT_EQ(resolver->maxTime(), 0);
    EXPECT_FALSE(clock.hasTimers());
}

TEST_F(TimeResolver, KeepsItsSettingsInAnArchive) {
    attach(0.25, 400);
    const auto copy =
        PNKeyedUnarchiver::unarchiveObject<TLPlayerControllerTimeResolver>(PNKeyedArchiver::archivedData(resolver));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->interval(), 0.25);
    EXPECT_EQ(copy->resolution(), 400);
}
