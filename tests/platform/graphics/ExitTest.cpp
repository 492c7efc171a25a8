/*
 * Ends a process while detached threads are encoding and decoding images, and expects a normal
 * exit code.
 */
#include "platform/graphics/DWImage.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

[[noreturn]] void exitWhileWorkersEncode() {
    static std::atomic<int> count = 0;
    for (int worker = 0; worker < 4; ++worker) {
        std::thread([] {
            for (const auto image = DWImage::imageWithBitmap(DWBitmap(16, 16));; ++count)
                DWImage::imageWithData(image->pngData());
        }).detach();
    }
    // By 20 rounds the workers are well under way.
    while (count < 20)
        std::this_thread::yield();
    std::exit(0);
}

// As when a player is closed while it is caching thumbnails.
TEST(DWImageDeathTest, TheProcessMayExitWhileImagesAreBeingEncoded) {
    // This style starts the child as a new process that runs the test afresh, so it inherits no
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileWorkersEncode(), testing::ExitedWithCode(0), "");
}

} // namespace
