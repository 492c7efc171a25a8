/*
 * Reads uptime and date from the system, or derives both from one replacement clock. The caller
 * keeps ownership of a replacement, which must outlive its use here.
 */
#include "platform/runtime/PNClock.h"

#include "platform/runtime/private/MainLoop.h"

#include <ctime>

namespace {

std::atomic<PNClock*> currentReplacement = nullptr;
/// Under a replaced clock, the date moves with that clock.
std::atomic<double> dateAtUptimeZero = 0;

double readSystemClock(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

} // namespace

double PNClock::now() {
    const PNClock* clock = currentReplacement;
    return clock ? clock->uptime() : readSystemClock(CLOCK_MONOTONIC);
}

double PNClock::absoluteTime() {
    return currentReplacement ? dateAtUptimeZero + now() : readSystemClock(CLOCK_REALTIME);
}

void PNClock::replace(PNClock* clock) {
    const double before = now();
    // Stored before the clock is published, since absoluteTime() adds the two.
    if (clock)
        dateAtUptimeZero = static_cast<double>(std::time(nullptr)) - clock->uptime();
    currentReplacement = clock;

    // Going from uptime 500 to 20 shifts alarms by -480, so one due at 510 keeps its 10 seconds.
    const double jump = now() - before;
    pn_detail::MainLoop::shared().alarms().shift(jump);
    pn_detail::workerAlarms().shift(jump);
}

PNClock* PNClock::replacement() {
    return currentReplacement;
}
