#include "platform/runtime/PNRunLoop.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/private/QtApplication.h"
#include "support/runtime/TestClock.h"

#include <QEventLoop>
#include <gmock/gmock.h>

#include <latch>
#include <numeric>

using testing::ElementsAre;

namespace {

PNRunLoop& loop() {
    return PNRunLoop::main();
}

TEST(Timers, FireInOrderAtTheirOwnTimesOnEveryKindOfQueue) {
    TestClock clock;
    const double start = PNClock::now();
    std::vector<double> times;
    const auto record = [&] { times.push_back(std::round(PNClock::now() - start)); };
    const auto repeating = PNTimer::every(3, record);
    const auto onWorker = PNTimer::every(4, PNQueue::serial("worker"), record);
    PNQueue::main().after(1, record);

    clock.advance(9);

    EXPECT_THAT(times, ElementsAre(1, 3, 4, 6, 8, 9));
}

TEST(Timers, EndWhenReplacedOrDroppedEvenInsideTheirHandler) {
    TestClock clock;
    std::string calls;
    PNTimer timer = PNTimer::after(1, [&] { calls += "replaced "; });
    timer = PNTimer::every(2, [&, name = std::string("a name too long to be stored in place")] {
        timer = {};
        calls += name.front();
    });

    clock.advance(10);

    EXPECT_EQ(calls, "a");
    EXPECT_FALSE(clock.hasTimers());
}

TEST(Timers, TakeOddDelays) {
    TestClock clock;
    int calls = 0;
    for (const double delay : {PNNaN, -1.0, 0.0})
        PNQueue::main().after(delay, [&] { ++calls; });
    const auto never = PNTimer::after(PNInfinity, [&] { calls = -100; });
    EXPECT_EQ(calls, 0);

    clock.advance(1e6);
    EXPECT_EQ(calls, 3);
}

TEST(RunLoop, ServesTheMainQueueInNestedLoopsAndHoldsBackDefaultModeWork) {
    TestClock clock;
    std::string order;
    const auto defaultTimer = PNTimer::after(1, [&] { order += "defaultTimer "; });
    const auto commonTimer = PNTimer::after(
        2, [&] { order += "commonTimer "; }, PNRunLoopMode::Common);
    PNQueue::main().async([&] {
        loop().runUntil([] { return false; }, PNRunLoopMode::EventTracking, PNClock::now() + 3);
        order += "| ";
    });
    loop().perform([&] { order += "performed "; });
    PNQueue::main().async([&] { order += "queued "; });

    settle();

    EXPECT_EQ(order, "queued commonTimer | performed defaultTimer ");
}

TEST(RunLoop, CallsObserversInOrderAfterThePassesWork) {
    std::string order;
    const auto draw = loop().observeBeforeWaiting(2, [&] { order += "draw"; });
    const auto layOut = loop().observeBeforeWaiting(1, [&] { order += "layout "; });
    PNQueue::main().async([&] { order += "work "; });

    loop().runUntil([] { return true; });

    EXPECT_EQ(order, "work layout draw");
}

TEST(RunLoop, SleepsUntilAWorkerOrATimerWakesIt) {
    for (const bool withQt : {false, true}) {
        if (withQt)
            ensureQtApplication();
        settle();
        const auto passesBefore = loop().passCount();
        bool isDone = false;
        PNTimer last;
        PNQueue::global().after(
            0.02, [&] { PNQueue::main().async([&] { last = PNTimer::after(0.02, [&] { isDone = true; }); }); });

        loop().runUntil([&] { return isDone; });

        EXPECT_LE(loop().passCount() - passesBefore, 4);
    }
}

TEST(RunLoop, IsDrivenByAHostsQtLoop) {
    ensureQtApplication();
    QEventLoop hostLoop;
    PNTimer timer;
    PNQueue::global().async(
        [&] { PNQueue::main().async([&] { timer = PNTimer::after(0.001, [&] { hostLoop.exit(7); }); }); });
    EXPECT_EQ(hostLoop.exec(), 7);
}

TEST(Queues, KeepOrderAcrossAsyncAndSync) {
    const PNQueue queue = PNQueue::serial("ordered");
    std::vector<int> order;
    for (int i = 0; i < 1000; ++i) {
        const auto record = [&, i] { order.push_back(queue.isCurrent() ? i : -1); };
        i % 7 == 5 ? queue.sync(record) : queue.async(record);
    }
    queue.sync([&] { queue.sync([&] { order.push_back(1000); }); });

    std::vector<int> expected(1001);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(Queues, GoOnWhileOthersAreBlocked) {
    constexpr int count = 20;
    std::latch allRunning(count);
    std::atomic<int> onMainThread = 0;
    for (int i = 0; i < count; ++i) {
        PNQueue::serial("blocked").async([&] {
            allRunning.arrive_and_wait();
            PNQueue::main().sync([&] { onMainThread += PNIsMainThread() ? 1 : 0; });
        });
    }
    settle();
    EXPECT_EQ(onMainThread, count);
}

TEST(Notifications, ReachTheListenersOfTheirNameAndSender) {
    auto& center = PNNotificationCenter::defaultCenter();
    const auto sender = PNMake<PNObject>();
    std::string heard;
    const auto listener = [&](const char* name) {
        return
            [&, name](const PNNotification& note) { heard += name + PNValueForKey(note.userInfo, "n").description(); };
    };
    const auto ofSender = center.observe("Ping", sender.get(), listener("s"));
    const auto ofOtherName = center.observe("Pong", nullptr, listener("x"));
    auto ofAny = center.observeOnMainThread("Ping", nullptr, listener("a"));

    center.post("Ping", sender.get(), {{"n", 1}});
    center.post("Ping", PNMake<PNObject>().get(), {{"n", 2}});
    EXPECT_EQ(heard, "s1a1a2");

    // What was posted on another thread is dropped when its listener has gone meanwhile.
    std::latch posted(1);
    PNQueue::global().async([&] {
        center.post("Ping", nullptr, {{"n", 3}});
        posted.count_down();
    });
    posted.wait();
    ofAny.cancel();
    settle();
    EXPECT_EQ(heard, "s1a1a2");
}

} // namespace
