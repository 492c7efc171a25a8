#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNRunLoop.h"
#include "support/playback/ScriptedPlaybackTest.h"
#include "support/runtime/MainThreadWork.h"

using testing::ElementsAre;
using testing::IsEmpty;
using Seeking = ScriptedPlaybackTest;
using Scanning = ScriptedPlaybackTest;

TEST_F(Seeking, TargetsAreBroughtBetweenTheEndTimes) {
    controller->setMinTime(10);
    controller->setMaxTime(50);
    for (const auto& [time, expected] : std::map<double, ScriptedSeek>{
             {-PNInfinity, {10, 0, 2}}, {5, {10, 0, 2}}, {20, {20, 1, 2}}, {55, {50, 1, 0}}, {1e300, {50, 1, 0}}}) {
        controller->seekToTime(time, 1, 2);
        settle();
        EXPECT_THAT(item().takeSeeks(), ElementsAre(expected));
    }
    EXPECT_THROW(controller->seekToTime(PNNaN), PNInternalInconsistencyException);
}

TEST_F(Seeking, OneSeekIsInFlightAndTheNewestTargetWins) {
    item().setHoldsSeeks(true);
    controller->beginScrubbing();
    for (const double time : {10, 20, 30})
        controller->seekToTime(time);
    settle();
    controller->seekByTimeInterval(5);
    settle();
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{10}));
    EXPECT_EQ(controller->seekToTime(), 35);

    item().finishSeek();
    settle();
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{35}));
    EXPECT_TRUE(controller->isSeeking());

    item().finishSeek();
    settle();
    EXPECT_FALSE(controller->isSeeking());
    EXPECT_TRUE(std::isnan(controller->seekToTime()));
    EXPECT_EQ(controller->currentTime(), 35);
}

TEST_F(Seeking, TheCompletionOfACancelledSeekLeavesANewerOneAlone) {
    item().setHoldsSeeks(true);
    controller->seekToTime(10);
    settle();
    auto observation = controller->observe("seekToTime", [&] { EXPECT_EQ(controller->seekToTime(), 20); });
    controller->seekToTime(20); // its scrub cancels the first
    settle();
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{10}, ScriptedSeek{20}));
    EXPECT_TRUE(controller->isSeeking());
}

TEST_F(Seeking, ASeekDuringADragPausesUntilTheDragEnds) {
    startAt(0, 1.5);
    PNQueue::main().async([&] { controller->seekToTime(20); });
    PNRunLoop::main().runUntil([] { return false; }, PNRunLoopMode::EventTracking, PNClock::now() + 2);
    EXPECT_TRUE(controller->isScrubbing());
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(controller->currentTime(), 20);

    settle();
    EXPECT_FALSE(controller->isScrubbing());
    EXPECT_EQ(player->rate(), 1.5);
}

TEST_F(Seeking, AScrubBegunTwiceStillRestoresTheRateFromBeforeIt) {
    startAt(0, 1.5);
    controller->beginScrubbing();
    controller->beginScrubbing();
    EXPECT_EQ(controller->rateBeforeScrubBegan(), 1.5);
    controller->endScrubbing();
    settle();
    EXPECT_EQ(controller->rate(), 1.5);
    EXPECT_EQ(player->rate(), 1.5);
}

TEST_F(Seeking, OutsideADragNeitherThePlayerNorTheScreenSeesThePause) {
    startAt(0, 1);
    auto playerRate = player->observe("rate", [&] { EXPECT_EQ(player->rate(), 1); });
    auto drawing = PNRunLoop::main().observeBeforeWaiting(0, [&] { EXPECT_TRUE(controller->isPlaying()); });
    PNRunLoop::main().perform([&] { controller->seekToTime(20); });
    settle();
    EXPECT_NEAR(controller->currentTime(), 20, 1e-4);
}

TEST_F(Seeking, ASeekToTheEndPausesOrWrapsAround) {
    for (const bool isLooping : {false, true}) {
        controller->setLooping(isLooping);
        startAt(5, 1);
        controller->seekToEnd();
        settle();
        EXPECT_EQ(controller->isPlaying(), isLooping);
        EXPECT_EQ(controller->currentTime(), isLooping ? 0 : 60);
        EXPECT_FALSE(controller->isSeeking());
    }
}

TEST_F(Seeking, ARateAskedForAfterASeekHasLandedOnTheEndStands) {
    startAt(30, 10);
    item().setHoldsSeeks(true);
    controller->throttledSeekToTime(KNTime(60, 1), KNTime::zero(), KNTime::zero());
    settle();
    item().finishSeek();
    // The seek queue has found the playhead at the end that the rate runs toward, and the main thread has yet to hear.
    while (!pn_detail::WorkerPool::shared().waitUntilIdle(1)) {
    }
    controller->setRate(-10);
    item().setHoldsSeeks(false);
    clock.advance(1);
    EXPECT_EQ(controller->rate(), -10);
    EXPECT_NEAR(controller->currentTime(), 50, 0.01);
}

TEST_F(Seeking, StepsAreTheItemsOwnUnlessAnEndTimeLiesInTheWay) {
    startAt(10, 1);
    controller->setMaxTime(10.05);
    controller->seekFrameBackward();
    settle();
    EXPECT_THAT(item().takeSteps(), ElementsAre(-1));
    EXPECT_FALSE(controller->isPlaying());

    for (const double expected : {10.0, 301.0 / 30, 10.05, 10.05}) {
        controller->seekFrameForward();
        settle();
        EXPECT_NEAR(controller->currentTime(), expected, 1e-6);
    }
    EXPECT_THAT(item().takeSteps(), IsEmpty());
    EXPECT_FALSE(controller->canSeekFrameForward());
    controller->setMaxTime(20);
    settle();
    EXPECT_TRUE(controller->canSeekFrameForward()) << "the end has moved away";

    startAt(10);
    for (const int count : {1, 1, 1, -1})
        controller->seekOrStepByFrameCount(count);
    settle();
    EXPECT_NEAR(controller->currentTime(), 302.0 / 30, 1e-6) << "steps add up while their target is looked up";
    controller->seekFrameForward();
    controller->seekToTime(5);
    settle();
    EXPECT_EQ(controller->currentTime(), 5) << "a seek overtakes a step";

    load(MediaScript::audioOnly());
    controller->seekOrStepByFrameCount(2);
    settle();
    EXPECT_EQ(controller->currentTime(), 0.5);
}

TEST_F(Scanning, ClimbsTheLadderBothWays) {
    for (const double sign : {1, -1}) {
        startAt(30, -sign);
        for (const double speed : {2, 5, 10, 30, 60, 2}) {
            sign > 0 ? controller->scanForward() : controller->scanBackward();
            EXPECT_EQ(controller->rate(), sign * speed);
        }
    }
}

TEST_F(Scanning, HoldingDoublesTheRateOnScheduleAndLettingGoRestoresIt) {
    load({.duration = 10000});
    startAt(5000, 1);
    controller->beginScanningForward();
    controller->beginScanningBackward();
    for (const double rate : {2, 4, 8, 16, 32, 64, 64}) {
        EXPECT_EQ(controller->rate(), rate);
        clock.advance(5);
    }
    controller->endScanningBackward();
    EXPECT_EQ(controller->rate(), 64);
    controller->endScanningForward();
    EXPECT_EQ(controller->rate(), 1);

    // A step that an earlier hold scheduled is taken by the hold that is on when it comes.
    controller->beginScanningBackward();
    clock.advance(4);
    controller->endScanningBackward();
    controller->beginScanningBackward();
    EXPECT_EQ(controller->rate(), -2);
    clock.advance(1);
    EXPECT_EQ(controller->rate(), -4);
    clock.advance(4);
    EXPECT_EQ(controller->rate(), -8) << "the new hold's own first step";
    controller->endScanningBackward();
    clock.advance(30); // steps that find no hold do nothing
    EXPECT_EQ(controller->rate(), 1);
    controller->beginScanningForward();
    clock.advance(4.5);
    controller->endScanningForward();
    controller->beginScanningBackward();
    clock.advance(1);
    EXPECT_EQ(controller->rate(), -2) << "a step of the other direction stays out";
    controller->endScanningBackward();

    controller->pause();
    controller->beginScanningForward();
    clock.advance(20);
    EXPECT_EQ(controller->rate(), 0.5);
}

TEST_F(Scanning, FastVideoIsMovedBySeeksAndStopsAtTheEnds) {
    for (const double rate : {10, -10}) {
        startAt(30, rate);
        clock.advance(1);
        EXPECT_EQ(player->rate(), 0);
        EXPECT_NEAR(controller->currentTime(), 30 + rate, 0.01);
        const ScriptedSeek seek = item().takeSeeks().back();
        EXPECT_NEAR(rate > 0 ? seek.toleranceBefore : seek.toleranceAfter, 10.0 / 120, 1e-4);
        EXPECT_EQ(rate > 0 ? seek.toleranceAfter : seek.toleranceBefore, 0);

        clock.advance(3);
        EXPECT_EQ(controller->rate(), 0);
        EXPECT_EQ(controller->currentTime(), rate > 0 ? 60 : 0);
        EXPECT_FALSE(clock.hasTimers());
    }
}

TEST_F(Scanning, SlowSeeksDoNotSlowTheRate) {
    item().setHoldsSeeks(true);
    startAt(0, 5);
    for (int i = 0; i < 8; ++i) {
        clock.advance(0.25);
        item().finishSeek();
    }
    settle();
    EXPECT_NEAR(controller->seekToTime(), 10, 0.1);
}

TEST_F(Scanning, SoundAloneAndExternalPlaybackPlayFastForReal) {
    const auto expectRealRate = [&] {
        settle();
        item().takeSeeks();
        clock.advance(1);
        EXPECT_EQ(player->rate(), 5);
        EXPECT_THAT(item().takeSeeks(), IsEmpty());
    };
    const auto setVideo = [&](bool has) { item().changeState([&](TLPlaybackState& s) { s.hasEnabledVideo = has; }); };
    const auto scroll = [&] {
        for (const auto phase : {PNEventPhase::Began, PNEventPhase::Ended})
            controller->scrollWheel({.type = PNEventType::ScrollWheel, .phase = phase});
    };

    startAt(0, 5);
    setVideo(false);
    expectRealRate();
    scroll();
    expectRealRate();
    setVideo(true);
    clock.advance(1);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_NEAR(controller->currentTime(), 15, 0.1);

    item().setExternalPlaybackActive(true);
    startAt(0, 1);
    controller->setRate(5);
    setVideo(false);
    setVideo(true);
    scroll();
    expectRealRate();
}

TEST_F(Scanning, APauseOfThePlayerEndsTheEmulation) {
    startAt(0, 5);
    clock.advance(1);
    player->pause();
    settle();
    EXPECT_EQ(controller->rate(), 0);
    EXPECT_FALSE(clock.hasTimers());
}
