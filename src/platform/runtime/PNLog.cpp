/*
 * Turns a format and its arguments into a log entry and hands it to the installed sink, or to
 * syslog if there is none. Private arguments are replaced before formatting, while it is still
 * known which text came from where; URLs are stripped from the finished message. All logs share
 * one destination, whose mutex lets one entry through at a time.
 */
#include "platform/runtime/PNLog.h"

#include "platform/runtime/PNProcessInfo.h"

#include <charconv>
#include <mutex>
#include <syslog.h>

namespace {

constexpr auto npos = std::string_view::npos;

// The mutex is recursive so that a sink which logs does not deadlock on its own thread.
// `showsPrivateData` is read without the mutex and is atomic for that reason.
struct Destination {
    /// Guards the sink, and is held while it runs.
    std::recursive_mutex mutex;
    PNLog::Sink sink;
    std::atomic<bool> showsPrivateData = PNProcessInfo::environmentValue("PNLogPrivateData") == "1";
};

// Never destroyed, so that code running at exit can still log.
Destination& destination() {
    static auto* shared = new Destination;
    return *shared;
}

int syslogPriority(PNLogType type) {
    switch (type) {
    case PNLogType::Debug: return LOG_DEBUG;
    case PNLogType::Error: return LOG_ERR;
    case PNLogType::Fault: return LOG_CRIT;
    default: return LOG_INFO;
    }
}

/// Replaces each argument that `format` writes as text without marking it public.
void hidePrivateArguments(std::string_view format, std::vector<PNFormatArgument>& arguments) {
    std::size_t next = 0;
    for (std::size_t start = format.find('%'); start != npos; start = format.find('%', start)) {
        std::size_t end = format.find_first_of("%@sdiuxXcfgep{", start + 1);
        // The "p" in "{public}" would pass for a conversion letter, so the search goes on behind
        // the closing brace.
        if (end != npos && format[end] == '{')
            end = format.find_first_of("%@sdiuxXcfgep", format.find('}', end));
        if (end == npos)
            return;
        const std::string_view modifiers = format.substr(start + 1, end - start - 1);
        start = end + 1;
        if (format[end] == '%')
            continue;

        // Each "*" uses up an argument for a width or precision ahead of the value. In "%*d %@"
        // the number is argument 2 and the text argument 3.
        for (const char modifier : modifiers)
            next += modifier == '*';
        std::size_t position = ++next;
        // "%2$@" names its argument itself: the digits before the "$" replace the counted
        // position. Positions start at 1; a 0 wraps around in the subtraction below and fails the
        // range check.
        if (modifiers.find('$') != npos)
            std::from_chars(modifiers.data(), modifiers.data() + modifiers.size(), position);
        const bool isText = format[end] == '@' || format[end] == 's';
        if (isText && modifiers.find("{public}") == npos && position - 1 < arguments.size())
            arguments[position - 1] = PNFormatArgument("<private>");
    }
}

/// URLs also reach the log inside other texts, such as the description of an error.
std::string withoutURLSecrets(std::string_view text) {
    std::string result;
    for (std::size_t mark = text.find("://"); mark != npos; mark = text.find("://")) {
        result += text.substr(0, mark + 3);
        text.remove_prefix(mark + 3);
        std::string_view url = text.substr(0, text.find_first_of(" \t\n\"<>"));
        text.remove_prefix(url.size());

        // Looks backwards from the first slash, so that an "@" in the path is left alone. After
        // the scheme, "user:pw@host/a?k=1" shrinks to "host/a".
        if (const std::size_t at = url.rfind('@', url.find('/')); at != npos)
            url.remove_prefix(at + 1);
        result += url.substr(0, url.find_first_of("?#"));
    }
    return result.append(text);
}

} // namespace

PNLog::PNLog(std::string subsystem, std::string category)
    : _subsystem(std::move(subsystem)), _category(std::move(category)), _isEnabled(true) {}

PNLog PNLog::standard() {
    return {"telbrin", "Default"};
}

PNLog::Sink PNLog::setSink(Sink sink) {
    // Waits for an entry being written on another thread, so the former sink is no longer running
    // there on return.
    const std::lock_guard lock(destination().mutex);
    return std::exchange(destination().sink, std::move(sink));
}

void PNLog::setShowsPrivateData(bool showsPrivateData) {
    destination().showsPrivateData = showsPrivateData;
}

void PNLog::writeArguments(PNLogType type, std::string_view format, std::vector<PNFormatArgument> arguments) const {
    if (!destination().showsPrivateData)
        hidePrivateArguments(format, arguments);
    const PNLogEntry entry{_subsystem, _category, type, withoutURLSecrets(PNFormatArguments(format, arguments))};

    // Formatting is done by now, so the lock covers only the output. For syslog the message is an
    // argument, not the format, and its percent signs stay plain text.
    const std::lock_guard lock(destination().mutex);
    if (destination().sink)
        destination().sink(entry);
    else
        syslog(syslogPriority(type), "[%s:%s] %s", _subsystem.c_str(), _category.c_str(), entry.message.c_str());
}
