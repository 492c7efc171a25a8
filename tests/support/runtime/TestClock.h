#pragma once

#include "platform/runtime/PNClock.h"

#include <atomic>
#include <functional>

/// While it exists, time moves only when the test says so. A nested run loop that has nothing to do jumps to its
/// next timer, and throws when there is none. Not for use with real media, which keeps the time of its sound.
class TestClock final : public PNClock {
public:
    TestClock();
    ~TestClock();

    /// Moves on by `seconds`, firing each timer at its own time, and settles.
    void advance(double seconds);
    /// Whether any timer is set, of the run loop or of a queue.
    bool hasTimers() const;

    double uptime() const override { return _now; }
    void sleepUntil(double deadline) override;

private:
    std::atomic<double> _now = 1000;
};

/// Serves the main queue and waits for every other queue, until none has anything left to run.
void settle();

/// Runs the run loop until `condition` holds, which it answers, or `timeout` seconds have passed. For real media,
/// windows and servers; the condition may also look at things that do not wake the loop.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, double timeout = 20);

/// Runs the run loop for a while, to let real media play. To wait for something, use `waitUntil`.
void runFor(double seconds);
