#include "platform/runtime/private/MainLoop.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNScope.h"

namespace pn_detail {

MainLoop& MainLoop::shared() {
    static auto* loop = new MainLoop;
    return *loop;
}

// A worker may be the one to make the loop. Going through `shared()` orders the first pass after that.
MainLoop::MainLoop()
    : _waker([] { shared().runPass(); }), _alarms([this] {
          if (PNIsMainThread() && !PNClock::replacement())
              _waker.bringDeadlineForward(nextFireTime());
          else
              wakeUp();
      }) {}

void MainLoop::perform(std::function<void()> block, PNRunLoopMode modes) {
    {
        const std::lock_guard lock(_mutex);
        _blocks.push_back({++_lastSerialNumber, modes, std::move(block)});
    }
    wakeUp();
}

PNObservation MainLoop::addObserver(int order, std::function<void()> handler, PNRunLoopMode modes) {
    const auto observer = std::make_shared<Observer>(Observer{std::move(handler), modes});
    const auto entry = _observers.emplace(order, observer);
    return PNObservation([this, observer, entry] {
        observer->isEnabled = false;
        _observers.erase(entry);
    });
}

bool MainLoop::runUntil(const std::function<bool()>& isDone, PNRunLoopMode mode, double deadline) {
    if (!PNAssertMainThread())
        return false;
    const PNScopedValue inMode(_mode, mode);
    // Work for the outer loop's mode may have gathered meanwhile.
    const PNScopeExit wakeOuterLoop([this] { wakeUp(); });

    if (!(PNClock::now() < deadline))
        _waker.pollQt();
    while (true) {
        runPass();
        if (isDone())
            return true;
        if (!(PNClock::now() < deadline))
            return false;
        sleepUntil(std::fmin(deadline, nextFireTime()));
    }
}

void MainLoop::runOnce() {
    _waker.pollQt();
    runPass();
}

bool MainLoop::hasWork() const {
    return _waker.isSignalled() || nextFireTime() <= PNClock::now();
}

void MainLoop::runPass() {
    ++_passCount;
    _waker.reset();
    runBlocks();
    _alarms.fireDue(_mode);
    if (PNClock::replacement())
        workerAlarms().fireDue();
    callObservers();
    _waker.setDeadline(PNClock::replacement() ? PNInfinity : nextFireTime());
}

// Blocks leave the list one at a time, so that a loop nested in one of them goes on with the next, in order. Those
// that are added meanwhile wait for the next pass, so that they cannot starve timers and events.
void MainLoop::runBlocks() {
    std::unique_lock lock(_mutex);
    const std::uint64_t last = _lastSerialNumber;
    lock.unlock();
    while (const auto block = takeBlock(last))
        block();
}

std::function<void()> MainLoop::takeBlock(std::uint64_t lastSerialNumber) {
    const std::lock_guard lock(_mutex);
    for (auto block = _blocks.begin(); block != _blocks.end() && block->serialNumber <= lastSerialNumber; ++block) {
        if (PNHasAny(block->modes, _mode)) {
            auto function = std::move(block->function);
            _blocks.erase(block);
            return function;
        }
    }
    return nullptr;
}

void MainLoop::callObservers() {
    std::vector<std::shared_ptr<Observer>> observers;
    for (const auto& [order, observer] : _observers)
        observers.push_back(observer);
    for (const auto& observer : observers) {
        if (observer->isEnabled && !observer->isRunning && PNHasAny(observer->modes, _mode)) {
            const PNScopedValue running(observer->isRunning, true);
            observer->handler();
        }
    }
}

double MainLoop::nextFireTime() const {
    return std::fmin(_alarms.nextFireTime(_mode), PNClock::replacement() ? workerAlarms().nextFireTime() : PNInfinity);
}

void MainLoop::sleepUntil(double deadline) {
    if (PNClock* clock = PNClock::replacement()) {
        _waker.pollQt();
        clock->sleepUntil(deadline);
    } else {
        _waker.setDeadline(deadline);
        _waker.sleep();
    }
}

} // namespace pn_detail
