/*
 * Keeps alarms sorted by fire time and serial number and runs those that are due. `add` enters an
 * alarm and tells the sleeper, `fireDue` takes the due ones out one by one, and `run` calls the
 * handler and adds a repeating alarm back. For worker queues a detached thread sleeps until the
 * next fire time; under a replaced clock the main loop fires them. Handlers and `_didAdd` run
 * without the list's mutex, as they may use the list again.
 */
#include "platform/runtime/private/AlarmList.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/private/MainLoop.h"

#include <condition_variable>
#include <thread>

namespace pn_detail {

void AlarmList::add(const std::shared_ptr<Alarm>& alarm, double fireTime) {
    {
        const std::lock_guard lock(_mutex);
        // An alarm invalidated during its own run has no handler left, so it is not set again.
        if (!alarm->handler)
            return;
        alarm->position = {fireTime, ++_lastSerialNumber};
        _alarms.emplace(alarm->position, alarm);
    }
    // Called after unlocking: `sleepUntilDue` locks the thread's mutex first and the list's
    // second, so the reverse order could deadlock.
    _didAdd();
}

void AlarmList::invalidate(Alarm& alarm) {
    // Declared before the lock, so that a last reference to the handler is dropped after the
    // unlock.
    std::shared_ptr<PNTimer::Handler> releasedOutsideTheLock;
    const std::lock_guard lock(_mutex);
    releasedOutsideTheLock = std::move(alarm.handler);
    _alarms.erase(alarm.position);
}

bool AlarmList::isValid(const Alarm& alarm) const {
    const std::lock_guard lock(_mutex);
    return alarm.handler != nullptr;
}

double AlarmList::nextFireTime(PNRunLoopMode mode) const {
    const std::lock_guard lock(_mutex);
    for (const auto& [position, alarm] : _alarms)
        if (PNHasAny(alarm->modes, mode))
            return position.first;
    return PNInfinity;
}

void AlarmList::fireDue(PNRunLoopMode mode) {
    std::unique_lock lock(_mutex);
    // With a limit of (10, 7), an alarm that a handler sets for 10 gets serial number 8 and waits
    // for the next call.
    const std::pair limit(PNClock::now(), _lastSerialNumber);
    lock.unlock();

    while (const auto alarm = takeFirst(mode, limit)) {
        if (alarm->queue)
            alarm->queue->async([this, alarm] { run(alarm); });
        else
            run(alarm);
    }
}

std::shared_ptr<Alarm> AlarmList::takeFirst(PNRunLoopMode mode, std::pair<double, std::uint64_t> limit) {
    const std::lock_guard lock(_mutex);
    for (auto entry = _alarms.begin(); entry != _alarms.end() && entry->first <= limit; ++entry)
        if (PNHasAny(entry->second->modes, mode))
            return _alarms.extract(entry).mapped();
    return nullptr;
}

void AlarmList::run(const std::shared_ptr<Alarm>& alarm) {
    std::unique_lock lock(_mutex);
    // A one-shot timer gives up its handler here, so it is over before the handler runs. Null
    // means it was invalidated after leaving the list.
    const auto handler = alarm->interval ? alarm->handler : std::move(alarm->handler);
    const double fireTime = alarm->position.first;
    lock.unlock();
    if (!handler)
        return;

    // A repeating timer keeps its phase, and skips the runs that it has missed.
    const PNScopeExit repeat([&] {
        if (const auto interval = alarm->interval) {
            // With interval 2, due at 10 and the handler done at 15, two runs were missed and the
            // next is at 16.
            const double missed = std::fmax(0, std::floor((PNClock::now() - fireTime) / *interval));
            add(alarm, fireTime + (missed + 1) * *interval);
        }
    });
    (*handler)();
}

void AlarmList::shift(double seconds) {
    {
        const std::lock_guard lock(_mutex);
        for (const auto& [position, alarm] : std::exchange(_alarms, {})) {
            alarm->position.first += seconds;
            _alarms.emplace(alarm->position, alarm);
        }
    }
    _didAdd();
}

namespace {

/// Sleeps until the next of its alarms is due. The thread exists only while an alarm is set.
class AlarmThread {
public:
    AlarmList alarms{[this] { wakeUp(); }};

private:
    void wakeUp() {
        if (PNClock::replacement())
            return MainLoop::shared().wakeUp();
        const std::lock_guard lock(_mutex);
        if (std::exchange(_isRunning, true))
            _condition.notify_one();
        else
            std::thread([this] { run(); }).detach();
    }

    void run() {
        pthread_setname_np(pthread_self(), "telbrin.timers");
        while (sleepUntilDue())
            alarms.fireDue();
    }

    bool sleepUntilDue() {
        constexpr double longestSleep = 24 * 60 * 60;
        std::unique_lock lock(_mutex);
        while (!PNClock::replacement()) {
            const double delay = alarms.nextFireTime() - PNClock::now();
            if (delay <= 0)
                return true;
            // A repeating alarm is out of the list while it runs, so linger before taking the list for empty.
            const bool isEmpty = std::isinf(delay);
            const std::chrono::duration<double> sleep(isEmpty ? 0.1 : std::fmin(delay, longestSleep));
            if (_condition.wait_for(lock, sleep) == std::cv_status::timeout && std::isinf(alarms.nextFireTime()))
                break;
        }
        // Cleared under the mutex that `wakeUp` takes, so an alarm added after the last check
        // starts a new thread.
        _isRunning = false;
        return false;
    }

    std::mutex _mutex;
    std::condition_variable _condition;
    bool _isRunning = false;
};

} // namespace

AlarmList& workerAlarms() {
    // Never deleted, since the detached thread may still use it while the process exits.
    static auto* thread = new AlarmThread;
    return thread->alarms;
}

} // namespace pn_detail
