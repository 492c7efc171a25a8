#include "platform/runtime/private/WorkerPool.h"

#include <QThread>

#include <thread>
#include <utility>

namespace pn_detail {

namespace {

constexpr std::size_t mostThreads = 64;
constexpr std::chrono::seconds idleLifetime(1);

} // namespace

WorkerPool& WorkerPool::shared() {
    static auto* pool = new WorkerPool;
    return *pool;
}

void WorkerPool::submit(PNQueue::Priority priority, PNQueue::Block block) {
    const std::lock_guard lock(_mutex);
    _waitingBlocks.emplace(priority, std::move(block));
    if (_waitingBlocks.size() > _threads - _busyThreads && _threads < mostThreads) {
        // Qt takes the first thread that it meets for the main one, and a worker may draw before there is a window.
        if (PNIsMainThread())
            QThread::currentThread();
        std::thread([this] { work(); }).detach();
        ++_threads;
    } else {
        _hasWork.notify_one();
    }
}

bool WorkerPool::waitUntilIdle(double timeout) {
    std::unique_lock lock(_mutex);
    return _becameIdle.wait_for(lock, std::chrono::duration<double>(timeout), [this] { return isIdle(); });
}

void WorkerPool::work() {
    pthread_setname_np(pthread_self(), "telbrin.worker");
    std::unique_lock lock(_mutex);
    while (_hasWork.wait_for(lock, idleLifetime, [this] { return !_waitingBlocks.empty(); })) {
        auto block = std::move(_waitingBlocks.extract(_waitingBlocks.begin()).mapped());
        ++_busyThreads;
        lock.unlock();
        std::exchange(block, nullptr)();
        lock.lock();
        --_busyThreads;
        if (isIdle())
            _becameIdle.notify_all();
    }
    --_threads;
}

} // namespace pn_detail
