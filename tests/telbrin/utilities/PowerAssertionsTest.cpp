/*
 * Counts the calls that forbid and allow idle sleep, with display and system sleep counted apart,
 * and checks what the mock services list at each turn.
 */
#include "support/desktop/MockPowerServices.h"
#include "support/runtime/TestClock.h"
#include "telbrin/utilities/TLPowerAssertions.h"

#include <gtest/gtest.h>

TEST(PowerAssertions, HoldInhibitorsUntilTheLastEnable) {
    const MockPowerServices services;
    TLDisableUserIdleDisplaySleep();
    TLDisableUserIdleDisplaySleep();
    TLDisableUserIdleSystemSleep();
    // Two calls that forbid and one that allows leave a count of 1, so the display inhibitor has
    // to stay.
    TLEnableUserIdleDisplaySleep();
    settle();
    EXPECT_TRUE(services.listsInhibitor("telbrin.disableUserIdleDisplaySleep"));
    EXPECT_EQ(services.screenSaverInhibitorCount(), 1);

    TLEnableUserIdleDisplaySleep();
    settle();
    EXPECT_TRUE(waitUntil([&] { return !services.listsInhibitor("DisplaySleep"); }));
    EXPECT_EQ(services.screenSaverInhibitorCount(), 0);
    EXPECT_TRUE(services.listsInhibitor("SystemSleep"));

    TLEnableUserIdleSystemSleep();
    EXPECT_TRUE(waitUntil([&] { return !services.listsInhibitor("SystemSleep"); }));
}

TEST(PowerAssertions, CountWithoutABusAndBelowZero) {
    TLEnableUserIdleDisplaySleep();
    // The call above took the count to -1, so this one reaches 0 and sleep is still allowed; the
    // next reaches 1.
    TLDisableUserIdleDisplaySleep();
    EXPECT_FALSE(TLIsUserIdleDisplaySleepDisabled());
    TLDisableUserIdleDisplaySleep();
    EXPECT_TRUE(TLIsUserIdleDisplaySleepDisabled());
    settle();
    TLEnableUserIdleDisplaySleep();
    EXPECT_FALSE(TLIsUserIdleDisplaySleepDisabled());
}
