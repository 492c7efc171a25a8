#pragma once

#include "platform/runtime/PNLog.h"

/// Collects what is logged while it exists, with private text in the clear.
class LogRecorder {
public:
    LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    ~LogRecorder();

    /// These wait for the logger first.
    std::vector<PNLogEntry> entries() const;
    /// How many messages contain `text`.
    std::size_t count(std::string_view text) const;

private:
    struct Entries;

    std::unique_ptr<Entries> _entries;
    PNLog::Sink _formerSink;
};
