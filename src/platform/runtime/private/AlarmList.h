#pragma once

#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNTimer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace pn_detail {

class AlarmList;

/// What a `PNTimer` is a handle to. The list's mutex guards the members that change.
struct Alarm {
    AlarmList& list;
    /// None for a one-shot timer.
    const std::optional<double> interval;
    const PNRunLoopMode modes;
    /// None for the main thread.
    const std::optional<PNQueue> queue;

    /// Null once the timer is over. A run holds it too, so that a handler may end its own timer.
    std::shared_ptr<PNTimer::Handler> handler;
    /// The fire time, then a serial number that keeps equal times in the order they were set.
    std::pair<double, std::uint64_t> position;
};

/// Timers in the order they are due. An alarm leaves the list while it runs, so its runs cannot overlap. Any thread.
class AlarmList {
public:
    /// `didAdd` wakes whoever sleeps until `nextFireTime`.
    explicit AlarmList(std::function<void()> didAdd) : _didAdd(std::move(didAdd)) {}

    void add(const std::shared_ptr<Alarm>& alarm, double fireTime);
    void invalidate(Alarm& alarm);
    bool isValid(const Alarm& alarm) const;

    /// Infinite when nothing is set for the mode.
    double nextFireTime(PNRunLoopMode mode = PNRunLoopMode::Common) const;
    /// Runs those that are due, each on its queue. Alarms that are set meanwhile wait for the next call.
    void fireDue(PNRunLoopMode mode = PNRunLoopMode::Common);
    /// Moves every alarm, for a change of clock.
    void shift(double seconds);

private:
    std::shared_ptr<Alarm> takeFirst(PNRunLoopMode mode, std::pair<double, std::uint64_t> limit);
    void run(const std::shared_ptr<Alarm>& alarm);

    const std::function<void()> _didAdd;
    mutable std::mutex _mutex;
    std::map<std::pair<double, std::uint64_t>, std::shared_ptr<Alarm>> _alarms;
    std::uint64_t _lastSerialNumber = 0;
};

/// The timers of the queues other than the main one. A thread fires them, or the run loop under a replaced clock.
AlarmList& workerAlarms();

} // namespace pn_detail
