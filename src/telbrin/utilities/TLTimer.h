#pragma once

#include "platform/runtime/PNObject.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNTimer.h"

#include <mutex>

/// Runs a block on a queue after an interval, once or repeatedly. It runs from the moment it is made until it is
/// invalidated or destroyed, either of which may happen on any thread and inside the block. Runs never overlap.
class TLTimer : public PNObject {
    PN_OBJECT(TLTimer, PNObject);

public:
    TLTimer(double interval, const PNQueue& queue, std::function<void()> block, bool repeats);

    double interval() const { return _interval; }
    /// No run starts after this; one that has started on another thread completes.
    void invalidate();

private:
    const double _interval;
    /// Guards `_timer`.
    std::mutex _mutex;
    PNTimer _timer;
};
