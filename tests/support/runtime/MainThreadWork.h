#pragma once

#include "platform/runtime/private/MainLoop.h"
#include "platform/runtime/private/WorkerPool.h"

/// Waits until the run loop has work, or no other queue has any left, and answers which. A worker posts its result
/// before it becomes idle, hence the order of the questions.
inline bool waitForMainThreadWork() {
    pn_detail::MainLoop& loop = pn_detail::MainLoop::shared();
    while (!loop.hasWork())
        if (pn_detail::WorkerPool::shared().waitUntilIdle(0.001))
            return loop.hasWork();
    return true;
}
