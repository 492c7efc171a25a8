#include "support/runtime/TestClock.h"

#include "platform/runtime/PNRunLoop.h"
#include "support/runtime/MainThreadWork.h"

#include <stdexcept>

using pn_detail::MainLoop;

TestClock::TestClock() {
    PNClock::replace(this);
}

TestClock::~TestClock() {
    // A worker that is still running could be reading this clock.
    settle();
    PNClock::replace(nullptr);
}

void TestClock::advance(double seconds) {
    // A timer that is due at the very end must not be missed through rounding.
    runFor(seconds + 1e-9);
    settle();
}

bool TestClock::hasTimers() const {
    return MainLoop::shared().alarms().nextFireTime() != PNInfinity ||
           pn_detail::workerAlarms().nextFireTime() != PNInfinity;
}

void TestClock::sleepUntil(double deadline) {
    if (waitForMainThreadWork())
        return;
    if (deadline == PNInfinity)
        throw std::logic_error("The run loop waits for something that will never come.");
    _now = std::fmax(_now, deadline);
}

void settle() {
    do
        MainLoop::shared().runOnce();
    while (waitForMainThreadWork());
}

bool waitUntil(const std::function<bool()>& condition, double timeout) {
    constexpr double pollingInterval = 0.01;
    const double end = PNClock::now() + timeout;
    while (!PNRunLoop::main().runUntil(condition, PNRunLoop::main().currentMode(), PNClock::now() + pollingInterval)) {
        if (PNClock::now() >= end)
            return false;
        // A slow condition uses up the interval before the loop has slept, which is when it hears from the desktop.
        MainLoop::shared().runOnce();
    }
    return true;
}

void runFor(double seconds) {
    PNRunLoop::main().runUntil([] { return false; }, PNRunLoop::main().currentMode(), PNClock::now() + seconds);
}
