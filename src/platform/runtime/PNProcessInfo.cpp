/*
 * Answers questions about the process from the C library and `/proc`, and keeps an atomic count of
 * holds against automatic termination.
 */
#include "platform/runtime/PNProcessInfo.h"

#include "platform/runtime/PNLog.h"

#include <QUuid>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {
constinit std::atomic<int> automaticTerminationHolds = 0;
}

std::string PNProcessInfo::processName() {
    return program_invocation_short_name;
}

std::string PNProcessInfo::executablePath() {
    char path[PATH_MAX];
    // `readlink` adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, length) : program_invocation_name;
}

std::optional<std::string> PNProcessInfo::environmentValue(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty gives an empty string, not an absent value.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string PNProcessInfo::globallyUniqueString() {
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toStdString();
}

void PNProcessInfo::disableAutomaticTermination(std::string_view reason) {
    // Holds nest: after two calls and one release the count is 1, and termination is still
    // disabled.
    ++automaticTerminationHolds;
    PNLog::standard().write(PNLogType::Debug, "Taken: %{public}@", reason);
}

void PNProcessInfo::enableAutomaticTermination(std::string_view reason) {
    --automaticTerminationHolds;
    PNLog::standard().write(PNLogType::Debug, "Released: %{public}@", reason);
}

bool PNProcessInfo::isAutomaticTerminationDisabled() {
    return automaticTerminationHolds > 0;
}
