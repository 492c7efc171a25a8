/*
 * The flag is set under the mutex, so a sleeper cannot miss the wake-up between testing and
 * waiting.
 */
#include "platform/media/private/Interrupter.h"

void Interrupter::interrupt() {
    std::lock_guard lock(_mutex);
    _isInterrupted = true;
    _wakeUp.notify_all();
}

bool Interrupter::sleep(double seconds) {
    std::unique_lock lock(_mutex);
    return !_wakeUp.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return isInterrupted(); });
}
