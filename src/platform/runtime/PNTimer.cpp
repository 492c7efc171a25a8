/*
 * Turns a delay and a handler into an `Alarm` in one of two lists, the main loop's or the
 * workers', and ties its life to a movable handle. The four factories differ only in what they
 * pass to `start`. From then on the handle goes through `_alarm->list` to cancel the alarm or ask
 * after it.
 */
#include "platform/runtime/PNTimer.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/private/MainLoop.h"

#include <cmath>
#include <utility>

using pn_detail::Alarm;

namespace {

// `std::fmax` returns the other operand when one is NaN, which is how a NaN delay becomes 0. The
// lower bound on the interval does not hold back the first run: with `every(0, ...)` the alarm is
// due at once and its interval is 0.0001.
std::shared_ptr<Alarm> start(double delay, bool repeats, PNRunLoopMode modes, const PNQueue& queue,
                             PNTimer::Handler handler) {
    constexpr double shortestInterval = 0.0001;
    const bool isOnMainThread = queue == PNQueue::main();
    auto alarm = std::make_shared<Alarm>(Alarm{
        .list = isOnMainThread ? pn_detail::MainLoop::shared().alarms() : pn_detail::workerAlarms(),
        .interval = repeats ? std::optional(std::fmax(delay, shortestInterval)) : std::nullopt,
        .modes = modes,
        .queue = isOnMainThread ? std::nullopt : std::optional(queue),
        .handler = std::make_shared<PNTimer::Handler>(std::move(handler)),
    });
    alarm->list.add(alarm, PNClock::now() + std::fmax(delay, 0));
    return alarm;
}

} // namespace

PNTimer PNTimer::after(double delay, Handler handler, PNRunLoopMode modes) {
    return PNTimer(start(delay, false, modes, PNQueue::main(), std::move(handler)));
}

PNTimer PNTimer::every(double interval, Handler handler, PNRunLoopMode modes) {
    return PNTimer(start(interval, true, modes, PNQueue::main(), std::move(handler)));
}

PNTimer PNTimer::after(double delay, const PNQueue& queue, Handler handler) {
    return PNTimer(start(delay, false, PNRunLoopMode::Common, queue, std::move(handler)));
}

PNTimer PNTimer::every(double interval, const PNQueue& queue, Handler handler) {
    return PNTimer(start(interval, true, PNRunLoopMode::Common, queue, std::move(handler)));
}

// The new alarm is in place before `former` goes out of scope and invalidates the old one, so code
// that runs while the old handler is released already finds the new timer here.
PNTimer& PNTimer::operator=(PNTimer&& other) noexcept {
    const PNTimer former(std::exchange(_alarm, std::move(other._alarm)));
    return *this;
}

PNTimer::~PNTimer() {
    invalidate();
}

void PNTimer::invalidate() {
    // Releasing the handler may destroy this handle's owner.
    if (const auto alarm = _alarm)
        alarm->list.invalidate(*alarm);
}

bool PNTimer::isValid() const {
    return _alarm && _alarm->list.isValid(*_alarm);
}
