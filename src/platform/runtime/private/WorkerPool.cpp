#include "platform/runtime/private/WorkerPool.h"

#include "platform/runtime/PNLog.h"

#include <QThread>

#include <utility>

namespace pn_detail {

namespace {

constexpr std::size_t mostThreads = 64;
constexpr std::chrono::seconds idleLifetime(1);
/// What the blocks that run as the process ends are given to finish. Ours stop at their next step, since every wait
/// of the media asks `PNProcessIsEnding`; the bound is for a host's own block.
constexpr std::chrono::seconds longestEnding(5);

/// One lives on the main thread. The thread-local objects of that thread are destroyed as it leaves `main`, before
/// any static object and any exit handler.
struct EndsWithMainThread {
    EndsWithMainThread() = default;
    EndsWithMainThread(const EndsWithMainThread&) = delete;
    EndsWithMainThread& operator=(const EndsWithMainThread&) = delete;
    ~EndsWithMainThread() { WorkerPool::shared().end(); }
};

void watchMainThread() {
    if (PNIsMainThread()) {
        [[maybe_unused]] static thread_local const EndsWithMainThread watch;
    }
}

} // namespace

WorkerPool& WorkerPool::shared() {
    static auto* pool = new WorkerPool;
    watchMainThread();
    return *pool;
}

void WorkerPool::submit(PNQueue::Priority priority, PNQueue::Block block) {
    std::vector<std::thread> ended;
    {
        const std::lock_guard lock(_mutex);
        if (_hasEnded)
            return;
        ended = takeEndedThreads();
        _waitingBlocks.emplace(priority, std::move(block));
        if (_waitingBlocks.size() > _workingThreads - _busyThreads && _workingThreads < mostThreads) {
            // Qt takes the first thread that it meets for the main one, and a worker may draw before there is a window.
            if (PNIsMainThread())
                QThread::currentThread();
            std::thread thread([this] { work(); });
            _threads.emplace(thread.get_id(), std::move(thread));
            ++_workingThreads;
        } else {
            _hasWork.notify_one();
        }
    }
    for (std::thread& thread : ended)
        thread.join();
}

bool WorkerPool::waitUntilIdle(double timeout) {
    std::unique_lock lock(_mutex);
    return _becameIdle.wait_for(lock, std::chrono::duration<double>(timeout), [this] { return isIdle(); });
}

void WorkerPool::end() {
    std::multimap<PNQueue::Priority, PNQueue::Block> dropped;
    {
        const std::lock_guard lock(_mutex);
        if (_hasEnded.exchange(true))
            return;
        dropped.swap(_waitingBlocks);
        _hasWork.notify_all();
    }
    // What they hold may queue more on its way out, which is dropped too.
    dropped.clear();

    std::unique_lock lock(_mutex);
    // A host may end the process from a block of its own.
    const std::size_t callers = _threads.contains(std::this_thread::get_id());
    if (!_threadEnded.wait_for(lock, longestEnding, [&] { return _workingThreads == callers; })) {
        PNLog::standard().write(PNLogType::Error, "The process ends while %ld blocks of queues still run",
                                static_cast<long>(_workingThreads - callers));
        return;
    }
    auto threads = std::exchange(_threads, {});
    _endedThreads.clear();
    lock.unlock();
    for (auto& [identifier, thread] : threads) {
        if (identifier == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

void WorkerPool::work() {
    pthread_setname_np(pthread_self(), "telbrin.worker");
    std::unique_lock lock(_mutex);
    const auto hasWork = [this] { return _hasEnded || !_waitingBlocks.empty(); };
    while (_hasWork.wait_for(lock, idleLifetime, hasWork) && !_hasEnded) {
        auto block = std::move(_waitingBlocks.extract(_waitingBlocks.begin()).mapped());
        ++_busyThreads;
        lock.unlock();
        std::exchange(block, nullptr)();
        lock.lock();
        --_busyThreads;
        if (isIdle())
            _becameIdle.notify_all();
    }
    --_workingThreads;
    _endedThreads.push_back(std::this_thread::get_id());
    _threadEnded.notify_all();
}

std::vector<std::thread> WorkerPool::takeEndedThreads() {
    std::vector<std::thread> ended;
    for (const std::thread::id identifier : std::exchange(_endedThreads, {})) {
        // The thread-local objects of a thread that is ending may queue work.
        if (identifier == std::this_thread::get_id())
            _endedThreads.push_back(identifier);
        else
            ended.push_back(std::move(_threads.extract(identifier).mapped()));
    }
    return ended;
}

} // namespace pn_detail
