#include "platform/media/playback/TLQueuePlayer.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "support/media/MediaFixtures.h"
#include "support/media/ScriptedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"

#include <gmock/gmock.h>

using enum TLPlayerTimeControlStatus;
using testing::ElementsAre;

namespace {

enum class Engine { Real, Scripted };

/// What the framework relies on. It runs against both engines, so that the scripted one cannot drift from the real.
class PlayerContract : public testing::TestWithParam<Engine> {
protected:
    /// Four seconds at 30 frames a second, with sound.
    static std::shared_ptr<TLPlayerItem> makeItem() {
        if (GetParam() == Engine::Real)
            return PNMake<TLPlayerItem>(fixtureURL(Fixture::Movie));
        return PNMake<ScriptedItem>(MediaScript{.duration = 4, .size = {320, 180}});
    }

    static std::shared_ptr<TLPlayerItem> makeFailingItem() {
        if (GetParam() == Engine::Real)
            return PNMake<TLPlayerItem>(PNURL::fileURL("/nowhere/missing.mp4"));
        const auto item = PNMake<ScriptedItem>(MediaScript{.isReady = false});
        // Fails in a later turn of the main queue, so that the caller gets an item that has not
        // failed yet, as with the real engine. The closure keeps the item alive until then.
        PNQueue::main().async([item] { item->fail(); });
        return item;
    }

    void SetUp() override {
        // Counting starts after this wait, so nothing that happens while the item loads shows up
        // in the counters.
        ASSERT_TRUE(waitUntil([&] { return item->status() == TLPlayerItemStatus::ReadyToPlay; }));
        _observations += count(TLPlayerItemDidPlayToEndTimeNotification, ends);
        _observations += count(TLPlayerItemTimeJumpedNotification, jumps);
    }

    void TearDown() override { settle(); }

    /// Answers how its completion was called: "yes", "no", or something else after a breach of the contract.
    std::shared_ptr<PNAtomic<std::string>> beginSeek(const KNTime& time) {
        // Shared with the completion, so that a late call still has a string to write to. Each
        // call appends: two calls read "yesyes", and one on the wrong thread "yes on the main
        // thread", neither of which equals the expected answer.
        auto calls = std::make_shared<PNAtomic<std::string>>();
        player->seekToTime(time, KNTime::zero(), KNTime::zero(), [calls](bool finished) {
            *calls = calls->load() + (finished ? "yes" : "no") + (PNIsMainThread() ? " on the main thread" : "");
        });
        return calls;
    }

    std::string seek(const KNTime& time) {
        const auto calls = beginSeek(time);
        EXPECT_TRUE(waitUntil([&] { return !calls->load().empty(); }));
        // Gives a second completion or a late notification time to arrive before the answer and
        // the counters are read.
        settle();
        return calls->load();
    }

    bool reaches(double seconds) const {
        return waitUntil([&] { return std::abs(player->currentTime().seconds() - seconds) < 0.001; });
    }

    // Declared before the player, which is built from it.
    std::shared_ptr<TLPlayerItem> item = makeItem();
    std::shared_ptr<TLPlayer> player = PNMake<TLPlayer>(item);
    int ends = 0;
    int jumps = 0;

private:
    PNObservation count(std::string_view name, int& counter) const {
        return PNNotificationCenter::defaultCenter().observe(name, item.get(), [&counter](const PNNotification&) {
            EXPECT_TRUE(PNIsMainThread());
            ++counter;
        });
    }

    // Declared last and so destroyed first, while the counters that its callbacks write to still
    // exist.
    PNObservations _observations;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, PlayerContract, testing::Values(Engine::Real, Engine::Scripted),
                         [](const auto& info) { return info.param == Engine::Real ? "Real" : "Scripted"; });

TEST_P(PlayerContract, AnItemBecomesReadyOnTheMainThreadWithAllItsKeysInPlace) {
    const auto next = makeItem();
    bool wasReady = false;
    // Observes the path through the player before the item is put in, so the change to ready
    // cannot be missed. The callback may also run while the item is not ready yet, hence the early
    // return.
    const auto observation = player->observe("currentItem.status", [&] {
        EXPECT_TRUE(PNIsMainThread());
        if (next->status() != TLPlayerItemStatus::ReadyToPlay)
            return;
        wasReady = true;
        EXPECT_NEAR(next->duration().seconds(), 4, 0.05);
        EXPECT_EQ(next->presentationSize(), (DWSize{320, 180}));
        EXPECT_THAT(next->seekableTimeRanges(), ElementsAre(KNTimeRange{KNTime::zero(), next->duration()}));
        EXPECT_TRUE(next->hasEnabledVideo() && next->hasEnabledAudio() && next->canStepBackward());
        EXPECT_TRUE(next->isPlaybackLikelyToKeepUp() && !next->isPlaybackBufferEmpty());
        EXPECT_EQ(next->tracks().size(), 2U);
        EXPECT_EQ(next->currentTime(), KNTime::zero());
    });
    player->replaceCurrentItem(next);
    EXPECT_TRUE(waitUntil([&] { return wasReady; }));
    // The item already belongs to the first player, and a second one must refuse it.
    EXPECT_THROW(PNMake<TLPlayer>()->replaceCurrentItem(next), PNInvalidArgumentException);
}

TEST_P(PlayerContract, TheRateNotifiesInsideItsSetterAndDrivesTheTimebase) {
    std::vector<float> rates;
    const auto observation = player->observe("rate", [&] { rates.push_back(player->rate()); });
    std::vector<KNTime> ticks;
    const auto periodic =
        player->addPeriodicTimeObserver({1, 20}, PNQueue::main(), [&](const KNTime& time) { ticks.push_back(time); });

    player->setRate(0.5);
    // Compared right after the setter, without letting the main loop run, so the notification must
    // have come from within the call. The timebase may follow later and is waited for.
    EXPECT_THAT(rates, ElementsAre(0.5));
    EXPECT_EQ(player->timeControlStatus(), Playing);
    EXPECT_TRUE(waitUntil([&] { return item->timebase()->effectiveRate() == 0.5 && ticks.size() > 3; }));

    player->pause();
    EXPECT_EQ(player->timeControlStatus(), Paused);
    // The clock may run on for a moment after pause(), so the time is read only once the timebase
    // stands still.
    ASSERT_TRUE(waitUntil([&] { return item->timebase()->effectiveRate() == 0; }));
    const KNTime time = player->currentTime();
    EXPECT_TRUE(waitUntil([&] { return ticks.back() == time; })) << "a tick says where it stopped";
    EXPECT_GT(time, KNTime::zero());
    EXPECT_TRUE(std::ranges::is_sorted(ticks));
}

TEST_P(PlayerContract, ASeekLandsExactlyAndWithinTheEndTimes) {
    // 1.234 s falls between two pictures, yet the clock must give back that very time and not the
    // start of a picture.
    EXPECT_EQ(seek({1234, 1000}), "yes");
    EXPECT_EQ(player->currentTime(), KNTime(1234, 1000));
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(seek(KNTime::positiveInfinity()), "yes");
    EXPECT_EQ(player->currentTime(), item->duration());

    item->setReversePlaybackEndTime({1, 1});
    item->setForwardPlaybackEndTime({2, 1});
    // Targets beyond the end times are clamped to them: 3 s becomes 2 s, and -3 s becomes 1 s.
    // Arriving at an end by seeking does not count as playing to it, so no end is reported.
    EXPECT_EQ(seek({3, 1}), "yes");
    EXPECT_EQ(player->currentTime(), KNTime(2, 1));
    EXPECT_EQ(seek({-3, 1}), "yes");
    EXPECT_EQ(player->currentTime(), KNTime(1, 1));
    EXPECT_EQ(ends, 0);
}

TEST_P(PlayerContract, ASeekThatIsReplacedCancelledOrImpossibleCompletesOnceWithNo) {
    EXPECT_EQ(seek(KNTime::invalid()), "no");
    player->replaceCurrentItem(nullptr);
    EXPECT_EQ(seek({1, 1}), "no");

    // An item that no player has started cannot finish a seek, so these are sure to be pending.
    const auto idle = makeItem();
    std::vector<bool> outcomes;
    const auto seekIdle = [&] {
        idle->seekToTime({1, 1}, KNTime::zero(), KNTime::zero(), [&](bool finished) { outcomes.push_back(finished); });
    };
    PNQueue::serial("test.seeks").sync([&] {
        // The second seek replaces the first, and the cancellation ends the second. The third
        // stays pending until a player takes the item, which then stands at 1 s.
        seekIdle();
        seekIdle();
        idle->cancelPendingSeeks();
        seekIdle();
    });
    player->replaceCurrentItem(idle);
    // The jump counter listens to the fixture's first item only; it shows that the two refused
    // seeks made no jump there.
    EXPECT_TRUE(waitUntil([&] { return jumps == 0 && idle->currentTime() == KNTime(1, 1); }));
    EXPECT_EQ(seek({2, 1}), "yes");
    ASSERT_EQ(outcomes.size(), 3U);
    EXPECT_FALSE(outcomes[0] || outcomes[1]);
}

TEST_P(PlayerContract, PlayingStopsExactlyAtEitherEndTime) {
    item->setReversePlaybackEndTime({1, 1});
    item->setForwardPlaybackEndTime({13, 10});
    // Starting 0.2 s before the forward end keeps the wait short and leaves the reverse end at 1 s
    // for the way back.
    seek({11, 10});

    player->play();
    ASSERT_TRUE(waitUntil([&] { return ends == 1; }));
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->currentTime(), KNTime(13, 10));

    player->setRate(-1);
    // Both directions report their end with the same notification, so the count goes on to 2.
    ASSERT_TRUE(waitUntil([&] { return ends == 2; }));
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->currentTime(), KNTime(1, 1));
}

TEST_P(PlayerContract, WithoutAnActionAtTheEndASeekPlaysOn) {
    player->setActionAtItemEnd(TLPlayerActionAtItemEnd::None);
    player->play();
    for (const int round : {1, 2}) {
        // The first seek comes while playing and the second while the player waits at the end.
        // Neither is followed by play(): the rate stays 1 throughout, and only the timebase stops.
        seek({38, 10});
        ASSERT_TRUE(waitUntil([&] { return ends == round; }));
        EXPECT_EQ(player->rate(), 1);
        EXPECT_EQ(item->timebase()->effectiveRate(), 0);
    }
}

TEST_P(PlayerContract, AStepMovesByWholePicturesAndPauses) {
    seek({1, 1});
    // From picture 30 at 1 s, three steps lead to 33 / 30 = 1.1 s. The two steps back are asked
    // for without waiting in between, and both must count, giving 31 / 30 s.
    item->stepByCount(3);
    EXPECT_TRUE(reaches(33.0 / 30));
    item->stepByCount(-1);
    item->stepByCount(-1);
    EXPECT_TRUE(reaches(31.0 / 30));

    player->play();
    item->stepByCount(-1000);
    // The rate is 0 as soon as the step is asked for, while the move to the start is waited for.
    EXPECT_EQ(player->rate(), 0);
    EXPECT_TRUE(reaches(0));
}

TEST_P(PlayerContract, AQueuePlaysItsItemsInTurnAndSkipsOneThatFails) {
    const std::vector items{makeItem(), makeFailingItem(), makeItem()};
    for (const auto& each : items)
        each->setForwardPlaybackEndTime({1, 10});
    const auto queue = PNMake<TLQueuePlayer>(items);
    std::vector<std::size_t> countsAtEnds;
    const auto observation = PNNotificationCenter::defaultCenter().observe(
        TLPlayerItemDidPlayToEndTimeNotification, nullptr,
        [&](const PNNotification&) { countsAtEnds.push_back(queue->items().size()); });

    queue->play();
    ASSERT_TRUE(waitUntil([&] { return !queue->currentItem(); }));
    // An item is still in the queue when its end is reported, so the first end sees 3 items. The
    // failed one leaves without an end of its own, and the last one sees only itself.
    EXPECT_THAT(countsAtEnds, ElementsAre(3, 1));
    EXPECT_EQ(items[1]->status(), TLPlayerItemStatus::Failed);
    EXPECT_EQ(queue->rate(), 0);
}

TEST_P(PlayerContract, AHostThatSeeksBackAndPlaysAtEachEndLoopsForEver) {
    const auto server = GetParam() == Engine::Real ? std::make_unique<PrivateSoundServer>() : nullptr;
    // A loop of 5 ms makes the end, the seek back and the new start follow so closely that they
    // overlap with work still under way.
    item->setForwardPlaybackEndTime({1, 200});
    int loops = 0;
    const auto observation = PNNotificationCenter::defaultCenter().observe(
        TLPlayerItemDidPlayToEndTimeNotification, item.get(), [&](const PNNotification&) {
            ++loops;
            player->seekToTime(KNTime::zero(), KNTime::zero(), KNTime::zero());
            // Needed because the end has set the rate to 0, and a seek alone would leave the
            // player paused.
            player->play();
        });

    player->play();
    for (int loop = 0; loop < 1000; ++loop) {
        // Each round waits up to 5 s for just one more loop, so a stall is reported with the
        // number of loops that had worked.
        ASSERT_TRUE(waitUntil([&] { return loops > loop; }, 5))
            << "after " << loop << " loops, at " << player->currentTime().seconds() << " s with rates "
            << player->rate() << " and " << item->timebase()->effectiveRate();
    }
}
