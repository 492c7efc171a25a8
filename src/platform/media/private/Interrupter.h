#pragma once

#include "platform/runtime/PNQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

/// Lets any thread end another thread's wait for a file or the network, within about a tenth of a second.
class Interrupter {
public:
    /// Every wait ends, now and until `reset`.
    void interrupt();
    void reset() { _isInterrupted = false; }
    /// Also once the process is ending, so that no worker is kept waiting by the media.
    bool isInterrupted() const { return _isInterrupted || PNProcessIsEnding(); }

    /// Waits in real time. False when interrupted.
    bool sleep(double seconds);

private:
    std::atomic<bool> _isInterrupted = false;
    std::mutex _mutex;
    std::condition_variable _wakeUp;
};
