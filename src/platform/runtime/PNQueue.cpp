#include "platform/runtime/PNQueue.h"

#include "platform/runtime/PNScope.h"
#include "platform/runtime/private/MainLoop.h"
#include "platform/runtime/private/WorkerPool.h"

#include <array>
#include <deque>
#include <future>
#include <unistd.h>

namespace pn_detail {

/// What a `PNQueue` is a handle to.
class Executor {
public:
    explicit Executor(std::string label) : label(std::move(label)) {}
    virtual ~Executor() = default;

    virtual void async(PNQueue::Block block) = 0;

    virtual void sync(const PNQueue::Block& block) {
        const auto task = std::make_shared<std::packaged_task<void()>>(std::cref(block));
        auto result = task->get_future();
        async([task] { (*task)(); });
        try {
            result.get();
        } catch (const std::future_error& error) {
            // The process began to end while the block waited, and it was dropped.
            if (error.code() != std::future_errc::broken_promise)
                throw;
            run(block);
        }
    }

    virtual bool isCurrent() const {
        for (const Frame* frame = innermostFrame; frame; frame = frame->outer)
            if (frame->executor == this)
                return true;
        return false;
    }

    const std::string label;

protected:
    void run(const PNQueue::Block& block) const {
        const Frame frame{this, innermostFrame};
        const PNScopedValue entered(innermostFrame, &frame);
        block();
    }

private:
    /// Through `sync`, a thread can be on several queues at once.
    struct Frame {
        const Executor* executor;
        const Frame* outer;
    };
    static inline thread_local const Frame* innermostFrame = nullptr;
};

namespace {

class MainExecutor final : public Executor {
public:
    MainExecutor() : Executor("main") {}

    void async(PNQueue::Block block) override { MainLoop::shared().perform(std::move(block), PNRunLoopMode::Common); }
    bool isCurrent() const override { return PNIsMainThread(); }
};

class GlobalExecutor final : public Executor {
public:
    explicit GlobalExecutor(PNQueue::Priority priority) : Executor("global"), _priority(priority) {}

    void async(PNQueue::Block block) override {
        WorkerPool::shared().submit(_priority, [this, block = std::move(block)] { run(block); });
    }

    /// No worker takes it once the process is ending.
    void sync(const PNQueue::Block& block) override { PNProcessIsEnding() ? run(block) : Executor::sync(block); }

private:
    const PNQueue::Priority _priority;
};

class SerialExecutor final : public Executor, public std::enable_shared_from_this<SerialExecutor> {
public:
    SerialExecutor(std::string label, PNQueue::Priority priority) : Executor(std::move(label)), _priority(priority) {}

    void async(PNQueue::Block block) override {
        if (PNProcessIsEnding())
            return;
        const std::lock_guard lock(_mutex);
        _blocks.push_back(std::move(block));
        if (!std::exchange(_isTaken, true))
            handToWorker();
    }

    /// A queue that has nothing to do lends itself to the calling thread.
    void sync(const PNQueue::Block& block) override {
        if (!take())
            return PNProcessIsEnding() ? run(block) : Executor::sync(block);
        const PNScopeExit giveBack([this] {
            const std::lock_guard lock(_mutex);
            _isTaken = !_blocks.empty();
            if (_isTaken)
                handToWorker();
        });
        run(block);
    }

private:
    bool take() {
        const std::lock_guard lock(_mutex);
        return !std::exchange(_isTaken, true);
    }

    void handToWorker() {
        WorkerPool::shared().submit(_priority, [self = shared_from_this()] {
            // Each block is released on the queue too, since its captures may belong there.
            while (auto block = PNProcessIsEnding() ? nullptr : self->nextBlock())
                self->run([&] { std::exchange(block, nullptr)(); });
            if (PNProcessIsEnding())
                self->dropBlocks();
        });
    }

    /// What is left as the process ends is never run. A `sync` that waits for it then runs its block itself.
    void dropBlocks() {
        std::deque<PNQueue::Block> dropped;
        const std::lock_guard lock(_mutex);
        dropped.swap(_blocks);
        _isTaken = false;
    }

    PNQueue::Block nextBlock() {
        const std::lock_guard lock(_mutex);
        _isTaken = !_blocks.empty();
        if (!_isTaken)
            return nullptr;
        auto block = std::move(_blocks.front());
        _blocks.pop_front();
        return block;
    }

    const PNQueue::Priority _priority;
    std::mutex _mutex;
    std::deque<PNQueue::Block> _blocks;
    /// Some thread is running this queue's blocks, or is about to.
    bool _isTaken = false;
};

} // namespace

} // namespace pn_detail

bool PNIsMainThread() {
    static thread_local const bool isMainThread = gettid() == getpid();
    return isMainThread;
}

bool PNProcessIsEnding() {
    return pn_detail::WorkerPool::shared().hasEnded();
}

PNQueue PNQueue::main() {
    static const auto* queue = new PNQueue(std::make_shared<pn_detail::MainExecutor>());
    return *queue;
}

PNQueue PNQueue::global(Priority priority) {
    const auto make = [](Priority each) { return PNQueue(std::make_shared<pn_detail::GlobalExecutor>(each)); };
    static const auto* queues =
        new std::array{make(Priority::High), make(Priority::Default), make(Priority::Low), make(Priority::Background)};
    return queues->at(static_cast<std::size_t>(priority));
}

PNQueue PNQueue::serial(std::string label, Priority priority) {
    return PNQueue(std::make_shared<pn_detail::SerialExecutor>(std::move(label), priority));
}

const std::string& PNQueue::label() const {
    return _executor->label;
}

bool PNQueue::isCurrent() const {
    return _executor->isCurrent();
}

void PNQueue::async(Block block) const {
    // The block may destroy this handle before the call returns.
    std::shared_ptr(_executor)->async(std::move(block));
}

void PNQueue::after(double delay, Block block) const {
    PNTimer::after(delay, *this, std::move(block)).detach();
}

void PNQueue::sync(const Block& block) const {
    if (isCurrent())
        block();
    else
        std::shared_ptr(_executor)->sync(block);
}
