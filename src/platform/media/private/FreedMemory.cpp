/*
 * A static flag admits one thread at a time to `malloc_trim`; latecomers skip it.
 */
#include "platform/media/private/FreedMemory.h"

#include <atomic>
#include <malloc.h>

void releaseFreedMemory() {
    static std::atomic_flag isReleasing;
    if (isReleasing.test_and_set())
        return;
    malloc_trim(0);
    isReleasing.clear();
}
