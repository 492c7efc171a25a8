#pragma once

#include "platform/runtime/KNTime.h"

#include <atomic>
#include <functional>

/// Called exactly once and never on the main thread: with false when the seek was replaced, cancelled or impossible.
using TLSeekCompletion = std::function<void(bool finished)>;

/// One request to move the playhead, shared by the item that made it and the engine that serves it. Any thread.
class TLSeek {
public:
    TLSeek(KNTime time, KNTime toleranceBefore, KNTime toleranceAfter, TLSeekCompletion completion);
    /// A seek that nobody completed has failed.
    ~TLSeek() { complete(false); }

    /// Only the first call counts. Completions run in the order of these calls, on a queue of their own.
    void complete(bool finished);
    bool isComplete() const { return _isComplete; }

    /// A number or an infinity. The engine brings it into the range that can be played.
    const KNTime time;
    const KNTime toleranceBefore;
    const KNTime toleranceAfter;

private:
    TLSeekCompletion _completion;
    std::atomic<bool> _isComplete = false;
};
