#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Facts about the running process. Any thread.
class PNProcessInfo {
public:
    /// The name of the executable.
    static std::string processName();
    static std::string executablePath();
    static std::optional<std::string> environmentValue(const char* name);
    /// Never the same twice, also across processes and machines. Safe as a file name.
    static std::string globallyUniqueString();

    /// Counted. While work such as playback holds this, a host that quits by itself when idle should stay.
    static void disableAutomaticTermination(std::string_view reason);
    static void enableAutomaticTermination(std::string_view reason);
    static bool isAutomaticTerminationDisabled();
};
