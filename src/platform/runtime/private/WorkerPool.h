#pragma once

#include "platform/runtime/PNQueue.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace pn_detail {

/// The threads behind every queue but the main one. Since a block may wait on a file or the network, a thread is
/// added whenever all are busy; one that has had nothing to do for a second ends.
///
/// The pool ends as the main thread leaves `main`, or calls `exit`. Blocks that wait then never run, and the threads
/// are joined once their blocks have finished, before anything static is destroyed, since their blocks may use it.
class WorkerPool {
public:
    static WorkerPool& shared();

    /// After the end, the block is dropped on the calling thread.
    void submit(PNQueue::Priority priority, PNQueue::Block block);
    /// Waits at most `timeout` real seconds for a moment at which no block runs or waits, and answers whether it came.
    bool waitUntilIdle(double timeout);

    bool hasEnded() const { return _hasEnded; }
    /// Drops the blocks that wait and joins the threads. Only the first call does anything.
    void end();

private:
    void work();
    bool isIdle() const { return _waitingBlocks.empty() && _busyThreads == 0; }
    /// Those that have left `work`, to be joined without the lock.
    std::vector<std::thread> takeEndedThreads();

    std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _becameIdle;
    std::condition_variable _threadEnded;
    std::multimap<PNQueue::Priority, PNQueue::Block> _waitingBlocks;
    /// Every thread that has not been joined, by its identifier.
    std::map<std::thread::id, std::thread> _threads;
    std::vector<std::thread::id> _endedThreads;
    /// Those in `work`.
    std::size_t _workingThreads = 0;
    std::size_t _busyThreads = 0;
    std::atomic<bool> _hasEnded = false;
};

} // namespace pn_detail
