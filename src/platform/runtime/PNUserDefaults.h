#pragma once

#include "platform/runtime/PNValue.h"

/// The user's settings of one domain, kept in "telbrin/<domain>.json" under the XDG configuration directory.
///
/// Values are Booleans, numbers, strings, and `PNArray`s and `PNDictionary`s of those. A missing or garbled file
/// reads as empty. Any thread. A change shows at once in this process; the file follows in the background (at the
/// latest when the process exits), is replaced in one step, and keeps what other processes wrote under other keys.
class PNUserDefaults {
public:
    /// The host application's own domain, named by its bundle identifier.
    static PNUserDefaults& standardUserDefaults();
    /// A domain that every application shares, such as "telbrin".
    static PNUserDefaults& forDomain(std::string_view domain);

    /// What keys read as while nothing is stored for them. These are never written.
    void registerDefaults(const PNDictionary& defaults);

    PNValue valueForKey(std::string_view key) const;
    /// These give `fallback` when the value is missing or of another kind.
    bool boolForKey(std::string_view key, bool fallback = false) const;
    std::int64_t integerForKey(std::string_view key, std::int64_t fallback = 0) const;
    double doubleForKey(std::string_view key, double fallback = 0) const;
    std::string stringForKey(std::string_view key, std::string_view fallback = {}) const;
    std::vector<std::string> stringsForKey(std::string_view key) const;

    /// Null removes the key.
    void setValueForKey(const PNValue& value, std::string_view key);

    /// Writes what is pending and reads what other processes wrote. False when the file cannot be written.
    bool synchronize();
    std::string filePath() const;

private:
    struct Store;

    explicit PNUserDefaults(std::string_view domain);

    Store* _store;
};
