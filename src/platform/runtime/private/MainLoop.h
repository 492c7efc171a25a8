#pragma once

#include "platform/runtime/PNObservation.h"
#include "platform/runtime/private/AlarmList.h"
#include "platform/runtime/private/LoopWaker.h"

#include <deque>

namespace pn_detail {

/// The workings of `PNRunLoop`, which the main queue and the timers share.
class MainLoop {
public:
    static MainLoop& shared();

    PNRunLoopMode mode() const { return _mode; }
    std::uint64_t passCount() const { return _passCount; }
    AlarmList& alarms() { return _alarms; }

    void perform(std::function<void()> block, PNRunLoopMode modes);
    PNObservation addObserver(int order, std::function<void()> handler, PNRunLoopMode modes);
    void wakeUp() { _waker.signal(); }

    bool runUntil(const std::function<bool()>& isDone, PNRunLoopMode mode, double deadline);
    /// Handles the events that Qt has now and makes one pass.
    void runOnce();
    /// Whether a pass would find something to do.
    bool hasWork() const;

private:
    struct Block {
        std::uint64_t serialNumber;
        PNRunLoopMode modes;
        std::function<void()> function;
    };

    struct Observer {
        std::function<void()> handler;
        PNRunLoopMode modes;
        bool isEnabled = true;
        bool isRunning = false;
    };

    MainLoop();

    void runPass();
    void runBlocks();
    std::function<void()> takeBlock(std::uint64_t lastSerialNumber);
    void callObservers();
    double nextFireTime() const;
    void sleepUntil(double deadline);

    LoopWaker _waker;
    AlarmList _alarms;

    /// Guards the blocks and their serial numbers.
    std::mutex _mutex;
    std::deque<Block> _blocks;
    std::uint64_t _lastSerialNumber = 0;

    std::multimap<int, std::shared_ptr<Observer>> _observers;
    PNRunLoopMode _mode = PNRunLoopMode::Default;
    std::uint64_t _passCount = 0;
};

} // namespace pn_detail
