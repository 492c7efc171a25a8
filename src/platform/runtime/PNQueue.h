#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pn_detail {
class Executor;
}

bool PNIsMainThread();
/// Whether the process has begun to end: the main thread has returned from `main`, or has called `exit`. From then on
/// no block runs on a queue but the main one, and work that waits or takes long stops when it sees this.
bool PNProcessIsEnding();

/// A place where blocks run: the main thread, or threads of a pool that exist only while there is work.
///
/// A `PNQueue` is a handle: copies name the same queue, and blocks that wait still run after the last handle has
/// gone. Once the process is ending, no worker runs a block: those for the global and serial queues are dropped unrun,
/// and `sync` runs its block on the calling thread. Any thread may use it. A block may wait for a file or the network;
/// other queues go on meanwhile.
class PNQueue {
public:
    using Block = std::function<void()>;

    /// Decides which waiting block is taken first when every thread of the pool is busy.
    enum class Priority { High, Default, Low, Background };

    /// Served by the run loop in every mode, nested loops included.
    static PNQueue main();
    /// Runs its blocks side by side.
    static PNQueue global(Priority priority = Priority::Default);
    /// A new queue that runs its blocks one at a time, in order.
    static PNQueue serial(std::string label, Priority priority = Priority::Default);

    const std::string& label() const;
    /// Whether the caller is running on this queue.
    bool isCurrent() const;

    /// Never runs the block inside the call.
    void async(Block block) const;
    void after(double delay, Block block) const;
    /// Returns when the block has run, and passes on what it throws. On this very queue it runs at once.
    void sync(const Block& block) const;

    bool operator==(const PNQueue&) const = default;

private:
    explicit PNQueue(std::shared_ptr<pn_detail::Executor> executor) : _executor(std::move(executor)) {}

    std::shared_ptr<pn_detail::Executor> _executor;
};
