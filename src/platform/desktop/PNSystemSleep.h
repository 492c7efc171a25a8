#pragma once

#include "platform/runtime/PNObservation.h"

/// Posted, with no sender, when the computer is about to sleep. Observe it through `PNObserveWillSleep`.
inline constexpr std::string_view PNWorkspaceWillSleepNotification = "PNWorkspaceWillSleepNotification";

/// Calls `handler` on the main thread for `PNWorkspaceWillSleepNotification`. The first call starts listening to
/// logind. Main thread.
PNObservation PNObserveWillSleep(std::function<void()> handler);
