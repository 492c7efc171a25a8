#pragma once

#include "platform/runtime/PNClock.h"
#include "support/runtime/TestClock.h"

/// Fires the timers of the next `seconds` at once, even while a worker hangs, for which a `TestClock` would wait.
inline void skipTime(double seconds) {
    static struct : PNClock {
        double uptime() const override { return now; }
        void sleepUntil(double deadline) override { now = deadline; }

        std::atomic<double> now = 0;
    } clock;
    PNClock::replace(&clock);
    runFor(seconds);
    PNClock::replace(nullptr);
}
