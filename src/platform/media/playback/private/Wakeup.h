#pragma once

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

/// What a worker sleeps on. A `notify` that comes while it is awake is kept for its next wait, so none is lost.
class Wakeup {
public:
    void notify() {
        {
            std::lock_guard lock(_mutex);
            _isNotified = true;
        }
        _condition.notify_one();
    }

    /// Returns after `seconds` of real time at the latest.
    void wait(double seconds = INFINITY) {
        std::unique_lock lock(_mutex);
        const auto isNotified = [this] { return _isNotified; };
        if (std::isinf(seconds))
            _condition.wait(lock, isNotified);
        else
            _condition.wait_for(lock, std::chrono::duration<double>(seconds), isNotified);
        _isNotified = false;
    }

private:
    std::mutex _mutex;
    std::condition_variable _condition;
    bool _isNotified = false;
};
