#include "telbrin/utilities/TLTimer.h"

TLTimer::TLTimer(double interval, const PNQueue& queue, std::function<void()> block, bool repeats)
    : _interval(interval), _timer(repeats ? PNTimer::every(interval, queue, std::move(block))
                                          : PNTimer::after(interval, queue, std::move(block))) {}

void TLTimer::invalidate() {
    // Ends outside the lock, since letting go of the block may destroy the timer's owner.
    PNTimer ended;
    const std::lock_guard lock(_mutex);
    ended = std::move(_timer);
}
