#pragma once

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

/// A programmer's mistake. Bad media, missing devices and full disks are a `PNError` instead.
class PNException : public std::logic_error {
public:
    PNException(const char* name, const std::string& reason) : logic_error(reason), _name(name) {}

    std::string_view name() const { return _name; }
    std::string reason() const { return what(); }

private:
    const char* _name;
};

struct PNGenericException : PNException {
    explicit PNGenericException(const std::string& reason) : PNException("PNGenericException", reason) {}
};

struct PNInvalidArgumentException : PNException {
    explicit PNInvalidArgumentException(const std::string& reason)
        : PNException("PNInvalidArgumentException", reason) {}
};

struct PNRangeException : PNException {
    explicit PNRangeException(const std::string& reason) : PNException("PNRangeException", reason) {}
};

struct PNUndefinedKeyException : PNException {
    explicit PNUndefinedKeyException(const std::string& reason) : PNException("PNUndefinedKeyException", reason) {}
};

/// What the standard assertion handler throws.
struct PNInternalInconsistencyException : PNException {
    explicit PNInternalInconsistencyException(const std::string& reason)
        : PNException("PNInternalInconsistencyException", reason) {}
};

using PNAssertionHandler = std::function<void(const std::string& description, const std::source_location& where)>;

/// Replaces the handler of failed assertions and returns the former one. An empty handler means the standard one.
PNAssertionHandler PNSetAssertionHandler(PNAssertionHandler handler);

/// Reports a broken precondition to the assertion handler. A host's handler may return, so the condition comes back:
/// `if (!PNAssert(canBeginTrimming(), "...")) return;`
bool PNAssert(bool condition, std::string_view description,
              const std::source_location& where = std::source_location::current());

/// `PNAssert` with the description "Invalid parameter not satisfying: " and the condition's text.
bool PNParameterAssert(bool condition, std::string_view conditionText,
                       const std::source_location& where = std::source_location::current());

/// Asserts that the caller is on the main thread, naming the function that it is called in, such as
/// "TLPlayer::setRate must be called on the main thread.". At the top of an entry point of the main thread:
/// `if (!PNAssertMainThread()) return;`
bool PNAssertMainThread(const std::source_location& where = std::source_location::current());
