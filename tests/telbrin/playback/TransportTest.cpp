#include "platform/desktop/PNSystemSleep.h"
#include "platform/media/playback/TLQueuePlayer.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNUserDefaults.h"
#include "support/playback/ScriptedPlaybackTest.h"
#include "telbrin/utilities/TLPowerAssertions.h"

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Transport = ScriptedPlaybackTest;

TEST_F(Transport, TheRateChangesAtOnceAndThePlayerGetsOnlyTheNewest) {
    std::vector<float> playerRates;
    auto observation = player->observe("rate", [&] { playerRates.push_back(player->rate()); });
    controller->setRate(1);
    controller->setRate(0.5);
    EXPECT_EQ(controller->rate(), 0.5);
    EXPECT_THAT(playerRates, IsEmpty());
    clock.advance(4);
    EXPECT_THAT(playerRates, testing::Each(0.5));
    EXPECT_NEAR(controller->currentTime(), 2, 1e-4);
}

TEST_F(Transport, RefusesRatesThatRunIntoAnEndAndNaN) {
    struct Case {
        bool hasVideo, isLooping;
        double time, rate, expected;
    };
    for (const Case& c : {Case{true, false, 60, 1, 0},
                          {true, false, 60, -1, -1},
                          {true, false, 0, -1, 0},
                          {true, true, 60, 1, 1},
                          {false, false, 60, 1, 1},
                          {true, false, 9, PNNaN, 0},
                          {true, true, 9, PNNaN, 0},
                          {false, false, 9, PNNaN, 0}}) {
        load({.hasVideo = c.hasVideo});
        controller->setLooping(c.isLooping);
        item().setTime(c.time);
        controller->setRate(c.rate);
        EXPECT_EQ(controller->rate(), c.expected) << c.hasVideo << c.isLooping << " " << c.time << " " << c.rate;
    }
}

TEST_F(Transport, AdoptsThePlayersRateUnlessANewerOneWasSet) {
    player->setRate(1.5);
    controller = PNMake<TLPlayerController>(player);
    settle();
    EXPECT_EQ(controller->rate(), 1.5);

    player->pause();
    controller = PNMake<TLPlayerController>(player);
    controller->setRate(0.5);
    settle();
    EXPECT_EQ(controller->rate(), 0.5);
    EXPECT_EQ(player->rate(), 0.5);

    controller->setRate(1);
    player->pause();
    settle();
    EXPECT_EQ(controller->rate(), player->rate());
}

// Whatever their order, and whoever makes them, the last request of a turn is the rate at which the timeline moves.
TEST_F(Transport, TheLastRequestOfATurnIsTheRateThatPlays) {
    const std::map<char, std::function<void()>> commands = {
        {'p', [&] { controller->play(); }},      {'x', [&] { controller->pause(); }},
        {'r', [&] { controller->setRate(1); }},  {'h', [&] { controller->setRate(0.5); }},
        {'8', [&] { controller->setRate(8); }},  {'H', [&] { player->setRate(0.5); }},
        {'E', [&] { player->setRate(8); }},      {'X', [&] { player->pause(); }},
        {'b', [&] { controller->setRate(-1); }}, {'s', [&] { controller->seekToTime(5); }}};
    struct Case {
        std::string_view turn;
        double rate;
        double from = 0;
        /// Where playback stands once the turn has been served, where it matters.
        double at = PNNaN;
    };
    const Case cases[] = {{"px", 0},
                          {"xp", 1},
                          {"ps", 1},
                          {"sp", 1},
                          {"sr", 1},
                          {"rs", 1},
                          {"rsx", 0},
                          {"p8", 8},
                          {"8p", 1},
                          {"ph", 0.5},
                          {"hp", 1},
                          {"pH", 0.5},
                          {"Hp", 1},
                          {"pE", 8},
                          {"8H", 0.5},
                          {"H8", 8},
                          {"hE", 8},
                          {"pX", 0},
                          {"Xp", 1},
                          {"p8x", 0},
                          {"px8", 8},
                          {"ps8", 8},
                          {"p8s", 8},
                          {"sp8", 8},
                          {"s8p", 1},
                          {"8sp", 1},
                          {"psH", 0.5},
                          {"pHs", 0.5},
                          {"pxh", 0.5},
                          {"8ph", 0.5},
                          {"pphh", 0.5},
                          // At the end a play rewinds first, and then plays at the rate asked for since. A seek
                          // asked for since says where it plays from instead, and backward it plays from the end.
                          {"p", 1, 60, 0},
                          {"p8", 8, 60},
                          {"ph", 0.5, 60, 0},
                          {"px", 0, 60, 60},
                          {"p8x", 0, 60},
                          {"pxh", 0, 60},
                          {"ps", 1, 60, 5},
                          {"phs", 0.5, 60, 5},
                          {"psh", 0.5, 60, 5},
                          {"sp", 1, 60, 5},
                          {"pb", -1, 60, 60},
                          {"pbh", 0.5, 60, 0}};
    for (const bool hasVideo : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.turn << " from " << c.from << (hasVideo ? " on a film" : " on sound"));
            load({.hasVideo = hasVideo});
            item().setTime(c.from);
            for (const char command : c.turn)
                commands.at(command)();
            settle();
            const double from = controller->currentTime();
            if (!std::isnan(c.at)) {
                EXPECT_NEAR(from, c.at, 1e-4);
            }
            clock.advance(1);
            EXPECT_NEAR(controller->currentTime() - from, c.rate, 0.02);
            EXPECT_EQ(controller->rate(), c.rate);
            if (!hasVideo || c.rate < 2) { // else the controller may move a still player by seeks
                EXPECT_EQ(player->rate(), c.rate);
            }
        }
    }
}

TEST_F(Transport, PlaysToTheEndThenRewindsToTheTrimmedStart) {
    const auto& ends = record(TLPlayerControllerPlaybackDidEndNotification);
    controller->setMinTime(10);
    startAt(58, 1);
    clock.advance(3);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_FALSE(controller->isPlaying());
    EXPECT_TRUE(controller->isAtMaxTime());
    EXPECT_FALSE(clock.hasTimers());

    controller->play();
    settle();
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{10}));
    EXPECT_EQ(player->rate(), 1);
}

TEST_F(Transport, AHostThatSeeksBackWithUsAtTheEndCanPlayThePlayerAgain) {
    const auto seekBackAndPlay = [&](const PNNotification&) {
        controller->seekToTime(0);
        player->play();
    };
    const auto observation = PNNotificationCenter::defaultCenter().observe(TLPlayerItemDidPlayToEndTimeNotification,
                                                                           nullptr, seekBackAndPlay);
    startAt(59, 1);
    clock.advance(2);
    settle();
    // The end may be heard twice on a slow machine; every seek goes back to the start.
    EXPECT_THAT(item().takeSeeks(), AllOf(Not(IsEmpty()), Each(ScriptedSeek{0})));
    EXPECT_EQ(player->rate(), 1);
    EXPECT_EQ(controller->rate(), 1);
}

TEST_F(Transport, OnlyAnItemAtItsVeryEndRewinds) {
    for (const auto& [gap, rewinds] : {std::pair(1.0 / 1200, true), std::pair(1.0 / 600, false)}) {
        startAt(60 - gap);
        controller->play();
        settle();
        EXPECT_EQ(item().takeSeeks().size(), rewinds ? 1 : 0);
    }

    const auto first = PNMake<ScriptedItem>();
    controller = PNMake<TLPlayerController>(
        PNMake<TLQueuePlayer>(std::vector<std::shared_ptr<TLPlayerItem>>{first, PNMake<ScriptedItem>()}));
    const auto& ends = record(TLPlayerControllerPlaybackDidEndNotification);
    first->setTime(60 - 1.0 / 1200);
    controller->play();
    clock.advance(1);
    EXPECT_THAT(first->takeSeeks(), IsEmpty());
    EXPECT_NE(controller->currentItem(), first);
    EXPECT_THAT(ends, IsEmpty());
    clock.advance(60);
    EXPECT_EQ(ends.size(), 1);
}

// While the rewind of a play at the end is on its way, a newer request decides. Cancelled by the item, it leaves the
// play at the end, where it ends at once.
TEST_F(Transport, ARewindOnItsWayGivesWayToWhatIsAskedForSince) {
    struct Case {
        std::string_view meanwhile;
        std::function<void()> request;
        double rate, at;
    };
    const Case cases[] = {{"a pause", [&] { controller->pause(); }, 0, 0},
                          {"a seek", [&] { controller->seekToTime(5); }, 1, 5},
                          {"a seek and a rate", [&] { controller->seekToTime(5), controller->setRate(0.5); }, 0.5, 5},
                          {"a cancel", [&] { item().cancelPendingSeeks(); }, 0, 60}};
    for (const bool hasVideo : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.meanwhile << (hasVideo ? " on a film" : " on sound"));
            load({.hasVideo = hasVideo});
            startAt(60);
            item().setHoldsSeeks(true);
            controller->play();
            settle();
            c.request();
            settle();
            item().setHoldsSeeks(false);
            settle();
            EXPECT_NEAR(controller->currentTime(), c.at, 1e-4);
            clock.advance(1);
            EXPECT_NEAR(controller->currentTime() - c.at, c.rate, 0.02);
            EXPECT_EQ(controller->rate(), c.rate);
            EXPECT_EQ(player->rate(), c.rate);
        }
    }
}

TEST_F(Transport, LoopsBothWaysThroughTheBriefPauseOfASeek) {
    controller->setLooping(true);
    startAt(59, 1);
    int scrubs = 0;
    auto scrubbing = controller->observe("scrubbing", [&] { scrubs += controller->isScrubbing() ? 1 : 0; });
    auto playerRate = player->observe("rate", [&] { EXPECT_NE(player->rate(), 0) << "the player plays on"; });
    clock.advance(3);
    EXPECT_NEAR(controller->currentTime(), 2, 1e-3);
    EXPECT_EQ(scrubs, 1);
    EXPECT_FALSE(controller->isScrubbing());
    EXPECT_EQ(controller->rate(), 1);
    controller->setRate(-1);
    clock.advance(5);
    EXPECT_NEAR(controller->currentTime(), 57, 1e-3);
    EXPECT_EQ(scrubs, 2);
    EXPECT_EQ(controller->rate(), -1);
    scrubbing.cancel();
    playerRate.cancel();

    startAt(60);
    EXPECT_FALSE(controller->isAtMaxTime());
    controller->setLooping(false);
    settle();
    EXPECT_TRUE(controller->isAtMaxTime());
    EXPECT_EQ(player->actionAtItemEnd(), TLPlayerActionAtItemEnd::Pause);
}

TEST_F(Transport, AfterAStallPlaysImmediatelyOnceTheNextSecondIsLoaded) {
    const auto loadUpTo = [&](int end) {
        item().changeState([&](TLPlaybackState& state) {
            state.isPlaybackBufferEmpty = false;
            state.loadedTimeRanges = {{KNTime::zero(), KNTime(end, 10)}};
        });
    };
    startAt(10, 1);
    item().setStalled(true);
    controller->pause();
    settle();
    controller->play();
    settle();
    loadUpTo(105);
    EXPECT_EQ(item().settings().rate, 1);
    EXPECT_FALSE(item().settings().playsImmediately);
    loadUpTo(115);
    EXPECT_TRUE(item().settings().playsImmediately);
}

TEST_F(Transport, AutoplayWaitsForTheBufferOnlyInItsCompatibilityMode) {
    for (const bool isEnabled : {true, false}) {
        PNUserDefaults::standardUserDefaults().setValueForKey(isEnabled, TLPlayerControllerAutoplayEnabledDefaultsKey);
        load({.isReady = false});
        controller->autoplay();
        settle();
        EXPECT_EQ(controller->isPlaying(), !isEnabled);
        item().becomeReady();
        clock.advance(1);
        EXPECT_NEAR(controller->currentTime(), 1, 1e-3);
    }
}

TEST_F(Transport, HoldsOffSleepOnlyWhilePlaying) {
    const auto holds = [] {
        return std::vector{TLIsUserIdleSystemSleepDisabled(), TLIsUserIdleDisplaySleepDisabled(),
                           PNProcessInfo::isAutomaticTerminationDisabled()};
    };
    startAt(0, 1);
    EXPECT_THAT(holds(), ElementsAre(true, true, true));
    PNNotificationCenter::defaultCenter().post(PNWorkspaceWillSleepNotification, nullptr);
    EXPECT_THAT(holds(), ElementsAre(false, false, false));

    load(MediaScript::audioOnly());
    startAt(0, 1);
    EXPECT_THAT(holds(), ElementsAre(true, false, true));
    controller = nullptr;
    EXPECT_THAT(holds(), ElementsAre(false, false, false));
}
