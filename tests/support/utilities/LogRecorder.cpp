/*
 * Swaps the log sink for one that appends entries to a list under a mutex, and puts the former
 * sink back on destruction.
 */
#include "support/utilities/LogRecorder.h"

#include "telbrin/utilities/TLLogging.h"

#include <mutex>

struct LogRecorder::Entries {
    std::mutex mutex;
    std::vector<PNLogEntry> list;
};

LogRecorder::LogRecorder() : _entries(std::make_unique<Entries>()) {
    // Pending entries go to the former sink first, so the list holds nothing older than the
    // recorder.
    TLLogging::sharedLogging().flush();
    PNLog::setShowsPrivateData(true);
    _formerSink = PNLog::setSink([this](const PNLogEntry& entry) {
        const std::lock_guard lock(_entries->mutex);
        _entries->list.push_back(entry);
    });
}

LogRecorder::~LogRecorder() {
    PNLog::setSink(_formerSink);
    PNLog::setShowsPrivateData(false);
}

std::vector<PNLogEntry> LogRecorder::entries() const {
    // This must precede the lock: the sink takes the same mutex.
    TLLogging::sharedLogging().flush();
    const std::lock_guard lock(_entries->mutex);
    return _entries->list;
}

std::size_t LogRecorder::count(std::string_view text) const {
    std::size_t matches = 0;
    for (const PNLogEntry& entry : entries())
        matches += entry.message.find(text) != std::string::npos;
    return matches;
}
