#pragma once

#include <string>
#include <vector>

/// The displays that the environment names, when not one of them answers: ":99", "wayland-1". Empty when one answers,
/// when none is named, or when QT_QPA_PLATFORM chooses for Qt. Only whether a server listens is asked, and no wait is
/// longer than a moment; it is asked once in the process. Any thread.
const std::vector<std::string>& unreachableDisplays();
