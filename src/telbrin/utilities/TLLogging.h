#pragma once

#include "platform/runtime/PNLog.h"

#include <source_location>

// The framework's diagnostics. Any thread may log: the text is formatted at once, with `PNFormat`, and written in
// call order in the background.
//
//     TLAuditedLogProem(this);                         // -[TLPlayerView (0x55d0) init]
//     TLAuditedLogProem(this, "player: %@", player);   // -[TLPlayerView (0x55d0) setPlayer] player: <...>
//     TLLog(PNLogType::Error, "No delegate for %@", name);
//
// The text of a plain message is private in the system log, that of an audited one public. Messages are of level 1
// unless they say otherwise.

/// The method that is running, and its object. It converts from `this`.
struct TLProem {
    TLProem(const PNObject* object, // NOLINT(google-explicit-constructor)
            const std::source_location& where = std::source_location::current())
        : object(object), function(where.function_name()) {}

    static TLProem withoutAddress(TLProem proem) {
        proem.showsAddress = false;
        return proem;
    }

    const PNObject* object;
    const char* function;
    bool showsAddress = true;
};

/// The process's one logger. It keeps a stack of categories, so that an activity is written under its own name.
class TLLogging {
public:
    static TLLogging& sharedLogging();

    /// Messages above this level are dropped. It starts as TLLoggingLevel in the environment, else 2.
    std::int64_t loggingLevel() const { return _loggingLevel; }
    void setLoggingLevel(std::int64_t level) { _loggingLevel = level; }

    void logString(std::string text, PNLogType type, std::int64_t level);
    void logTrustedString(std::string text, PNLogType type, std::int64_t level);

    /// An empty name means the base category. A pop removes the top, whatever its name.
    void pushCategory(std::string_view name);
    void popCategory(std::string_view name);

    /// The handle of the top category, for writing to the system log directly.
    PNLog currentLog() const;
    /// Returns when everything logged so far has been written.
    void flush();

private:
    struct State;

    TLLogging();

    std::atomic<std::int64_t> _loggingLevel;
    State* _state;
};

/// "-[Class (0x55d0) method]". A constructor is called "init" and a destructor "dealloc".
std::string TLLogMethodProem(const TLProem& proem);

template <class... Arguments>
void TLLog(PNLogType type, std::string_view format, const Arguments&... arguments) {
    TLLogging::sharedLogging().logString(PNFormat(format, arguments...), type, 1);
}

template <class... Arguments>
void TLLog(std::string_view format, const Arguments&... arguments) {
    TLLog(PNLogType::Default, format, arguments...);
}

template <class... Arguments>
void TLLogLevel(std::int64_t level, std::string_view format, const Arguments&... arguments) {
    TLLogging::sharedLogging().logString(PNFormat(format, arguments...), PNLogType::Default, level);
}

template <class... Arguments>
void TLAuditedLog(PNLogType type, std::string_view format, const Arguments&... arguments) {
    TLLogging::sharedLogging().logTrustedString(PNFormat(format, arguments...), type, 1);
}

template <class... Arguments>
void TLAuditedLog(std::string_view format, const Arguments&... arguments) {
    TLAuditedLog(PNLogType::Default, format, arguments...);
}

template <class... Arguments>
void TLAuditedLogLevel(std::int64_t level, std::string_view format, const Arguments&... arguments) {
    TLLogging::sharedLogging().logTrustedString(PNFormat(format, arguments...), PNLogType::Default, level);
}

void TLAuditedLogProem(const TLProem& proem);

template <class... Arguments>
void TLAuditedLogProem(const TLProem& proem, std::string_view format, const Arguments&... arguments) {
    TLAuditedLog("%@ %@", TLLogMethodProem(proem), PNFormat(format, arguments...));
}

/// What is logged between the two goes under the category "Telbrin-<name>", between two banners.
void TLLogBegin(std::string_view name);
void TLLogEnd(std::string_view name);

/// `TLLogBegin` now and `TLLogEnd` when the scope ends: `TLLogActivity activity("ScrubbingStarted");`
class [[nodiscard]] TLLogActivity {
public:
    explicit TLLogActivity(std::string_view name) : _name(name) { TLLogBegin(_name); }
    TLLogActivity(const TLLogActivity&) = delete;
    TLLogActivity& operator=(const TLLogActivity&) = delete;
    ~TLLogActivity() { TLLogEnd(_name); }

private:
    std::string _name;
};

/// A host's own message: plain, of level 0, in a category of its own.
template <class... Arguments>
void TLLogUser(std::string_view format, const Arguments&... arguments) {
    const TLLogActivity activity("TLUserLog");
    TLLogging::sharedLogging().logString(PNFormat(format, arguments...), PNLogType::Debug, 0);
}

// Descriptions that say what a thing is without giving away what it holds.

/// "<Class: 0x55d0>", or "nil". Takes a pointer or a shared pointer, also to a protocol.
std::string TLObjectDesc(const PNFormatArgument& object);
/// Also lists the items of a `PNArray` or a `PNDictionary`, and describes errors and media selection options.
std::string TLLongObjectDesc(const PNValue& value);

template <class T>
std::string TLLongObjectDesc(const std::vector<std::shared_ptr<T>>& objects) {
    return TLLongObjectDesc(PNValue(PNArray(objects.begin(), objects.end())));
}

constexpr std::string_view TLStringFromBOOL(bool value) {
    return value ? "YES" : "NO";
}
