#pragma once

#include <atomic>

/// A one-way flag that any thread sets and a worker polls. Share it through a `std::shared_ptr`.
class TLAtomicCancelationToken {
public:
    bool isCanceled() const { return _isCanceled; }
    void cancel() { _isCanceled = true; }

private:
    std::atomic<bool> _isCanceled = false;
};
