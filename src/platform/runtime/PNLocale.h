#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Posted, with no sender, when the user's languages have changed.
inline constexpr std::string_view PNCurrentLocaleDidChangeNotification = "PNCurrentLocaleDidChangeNotification";

/// A language with its region and conventions, named by a tag such as "de" or "pt-BR". A value; any thread.
class PNLocale {
public:
    /// Takes any form that `canonicalLanguageIdentifier` does.
    explicit PNLocale(std::string_view identifier);

    /// The user's first language.
    static PNLocale currentLocale();
    /// Canonical tags, best first, never none. They come from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    static std::vector<std::string> preferredLanguages();
    /// For a host with a language setting of its own; an empty list goes back to the environment. Notifies.
    static void setPreferredLanguages(const std::vector<std::string>& languages);

    /// "eng" gives "en", "ger" and "deu" give "de", "pt_br.UTF-8" gives "pt-BR". "und" and "" stay as they are.
    static std::string canonicalLanguageIdentifier(std::string_view identifier);
    /// The name of a language for a menu: "German", "Portuguese (Brazil)". Empty when it is not known.
    static std::string displayNameForLanguage(std::string_view identifier);
    /// -1, 0 or 1, in the order of the current locale.
    static int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

    /// Canonical.
    const std::string& localeIdentifier() const { return _identifier; }
    /// The identifier without script and region.
    std::string languageCode() const;
    bool isRightToLeft() const;

    bool operator==(const PNLocale&) const = default;

private:
    std::string _identifier;
};
