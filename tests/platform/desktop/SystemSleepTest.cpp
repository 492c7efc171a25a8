/*
 * Announces a wake and then a sleep from mock power services and expects observers to hear of the
 * sleep alone.
 */
#include "platform/desktop/PNSystemSleep.h"
#include "support/desktop/MockPowerServices.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

TEST(SystemSleep, LogindsAnnouncementReachesObservers) {
    const MockPowerServices services;
    int warnings = 0;
    const auto observation = PNObserveWillSleep([&] { ++warnings; });
    settle();

    services.announceSleep(false);
    services.announceSleep(true);
    ASSERT_TRUE(waitUntil([&] { return warnings > 0; }));
    // Time for a surplus warning to arrive before the count is checked.
    runFor(0.05);
    EXPECT_EQ(warnings, 1);
}
