#pragma once

// Keep the display, or the computer, from going to sleep while the user is idle. The calls of the whole process are
// counted, so each disable needs its enable. Main thread.

void TLDisableUserIdleDisplaySleep();
void TLEnableUserIdleDisplaySleep();

void TLDisableUserIdleSystemSleep();
void TLEnableUserIdleSystemSleep();

/// Whether the assertion is held now.
bool TLIsUserIdleDisplaySleepDisabled();
bool TLIsUserIdleSystemSleepDisabled();
