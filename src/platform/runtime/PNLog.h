#pragma once

#include "platform/runtime/PNFormat.h"

enum class PNLogType : std::uint8_t { Default = 0, Info = 1, Debug = 2, Error = 16, Fault = 17 };

struct PNLogEntry {
    std::string subsystem;
    std::string category;
    PNLogType type = PNLogType::Default;
    std::string message;
};

/// A handle on the system log, for one category of one subsystem. A value; any thread. The default one is disabled
/// and drops everything.
///
/// A `%@` or `%s` argument is private unless it is marked `%{public}@`, and is written as "<private>" unless the
/// environment has PNLogPrivateData=1. User names, passwords and queries of URLs are left out either way.
class PNLog {
public:
    using Sink = std::function<void(const PNLogEntry&)>;

    PNLog() = default;
    PNLog(std::string subsystem, std::string category);
    /// The log of code that has no category of its own.
    static PNLog standard();

    /// Sends entries to `sink` in place of syslog, one at a time, and returns the former sink. Empty means syslog.
    static Sink setSink(Sink sink);
    static void setShowsPrivateData(bool showsPrivateData);

    const std::string& category() const { return _category; }
    bool isEnabled() const { return _isEnabled; }

    template <class... Arguments>
    void write(PNLogType type, std::string_view format, const Arguments&... arguments) const {
        if (_isEnabled)
            writeArguments(type, format, {PNFormatArgument(arguments)...});
    }

private:
    void writeArguments(PNLogType type, std::string_view format, std::vector<PNFormatArgument> arguments) const;

    std::string _subsystem;
    std::string _category;
    bool _isEnabled = false;
};
