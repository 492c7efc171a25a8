/*
 * Delivers the result of a seek to its completion, on one serial queue that all seeks share.
 */
#include "platform/media/playback/TLSeek.h"

#include "platform/runtime/PNQueue.h"

#include <utility>

namespace {

const PNQueue& completionQueue() {
    static const PNQueue& queue = *new PNQueue(PNQueue::serial("telbrin.seekCompletions", PNQueue::Priority::High));
    return queue;
}

} // namespace

TLSeek::TLSeek(KNTime time, KNTime toleranceBefore, KNTime toleranceAfter, TLSeekCompletion completion)
    : time(time), toleranceBefore(toleranceBefore), toleranceAfter(toleranceAfter), _completion(std::move(completion)) {
}

void TLSeek::complete(bool finished) {
    // The exchange lets a single caller through, which can then move `_completion` without a lock.
    if (_isComplete.exchange(true) || !_completion)
        return;
    completionQueue().async([completion = std::exchange(_completion, nullptr), finished] { completion(finished); });
}
