#pragma once

#include <functional>

inline constexpr const char* logindService = "org.freedesktop.login1";
inline constexpr const char* logindPath = "/org/freedesktop/login1";
inline constexpr const char* logindManager = "org.freedesktop.login1.Manager";

/// Runs a block that connects to a bus or waits for a reply: later, in order, and off the main thread, from which
/// this is called. Blocks that have not started when the process exits are dropped.
void performOnBusQueue(std::function<void()> block);
