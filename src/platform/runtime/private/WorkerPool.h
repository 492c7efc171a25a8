#pragma once

#include "platform/runtime/PNQueue.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace pn_detail {

/// The threads behind every queue but the main one. Since a block may wait on a file or the network, a thread is
/// added whenever all are busy; one that has had nothing to do for a second ends.
class WorkerPool {
public:
    static WorkerPool& shared();

    void submit(PNQueue::Priority priority, PNQueue::Block block);
    /// Waits at most `timeout` real seconds for a moment at which no block runs or waits, and answers whether it came.
    bool waitUntilIdle(double timeout);

private:
    void work();
    bool isIdle() const { return _waitingBlocks.empty() && _busyThreads == 0; }

    std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _becameIdle;
    std::multimap<PNQueue::Priority, PNQueue::Block> _waitingBlocks;
    std::size_t _threads = 0;
    std::size_t _busyThreads = 0;
};

} // namespace pn_detail
