/*
 * Brings language names from the environment or the host into one canonical form and answers
 * questions about them with Qt's locale data. Identifiers are split into lower-case subtags, which
 * are then either joined again with the usual capitals or looked up for display. The user's
 * languages are one process-wide list, read from the environment on first use and replaced by
 * `setPreferredLanguages`. That list is never empty, which `currentLocale` relies on.
 */
#include "platform/runtime/PNLocale.h"

#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNProcessInfo.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <span>

namespace {

using Languages = std::vector<std::string>;

/// The language, then script, region and variants. The encoding and modifier of a POSIX name are dropped.
QStringList subtagsOf(std::string_view identifier) {
    // "pt_br.UTF-8" is cut to "pt_br" and gives "pt" and "br". An empty identifier still gives one
    // empty subtag, so callers may use the first without a check.
    identifier = identifier.substr(0, identifier.find_first_of(".@"));
    return QString::fromUtf8(identifier.data(), std::ssize(identifier)).replace('_', '-').toLower().split('-');
}

// The C locale counts as no language, so callers have a single value to test for.
QLocale::Language languageForCode(const QString& code) {
    const QLocale::Language language = QLocale::codeToLanguage(code);
    return language == QLocale::C ? QLocale::AnyLanguage : language;
}

Languages canonicalList(const Languages& identifiers) {
    Languages languages;
    for (const std::string& identifier : identifiers) {
        std::string language = PNLocale::canonicalLanguageIdentifier(identifier);
        // "C.UTF-8" has become "c" by now, and names no language a user could prefer. Of
        // duplicates the first stays, which keeps the best rank.
        const bool isLanguage = !language.empty() && language != "c" && language != "posix";
        if (isLanguage && std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(std::move(language));
    }
    return languages;
}

Languages languagesOfEnvironment() {
    const auto variable = [](const char* name) { return PNProcessInfo::environmentValue(name).value_or(""); };
    Languages identifiers;
    for (const QString& identifier : QString::fromStdString(variable("LANGUAGE")).split(':'))
        identifiers.push_back(identifier.toStdString());
    // The first of these that is set wins, even if it names no language: LC_ALL=C hides LANG, and
    // without LANGUAGE the result is "en". With LANGUAGE=de:en_GB and LANG=de_DE.UTF-8 alone, the
    // list is "de", "en-GB", "de-DE".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        identifiers.push_back(variable(name));
        if (!identifiers.back().empty())
            break;
    }
    const Languages languages = canonicalList(identifiers);
    return languages.empty() ? Languages{"en"} : languages;
}

PNAtomic<Languages>& usersLanguages() {
    static auto* languages = new PNAtomic<Languages>(languagesOfEnvironment());
    return *languages;
}

} // namespace

PNLocale::PNLocale(std::string_view identifier) : _identifier(canonicalLanguageIdentifier(identifier)) {}

PNLocale PNLocale::currentLocale() {
    return PNLocale(preferredLanguages().front());
}

Languages PNLocale::preferredLanguages() {
    return usersLanguages().load();
}

void PNLocale::setPreferredLanguages(const Languages& languages) {
    const Languages chosen = canonicalList(languages);
    // A list with nothing usable in it, such as only "C", counts as empty too. The new list is
    // stored before the notification goes out, so that handlers already read it.
    usersLanguages() = chosen.empty() ? languagesOfEnvironment() : chosen;
    PNNotificationCenter::defaultCenter().post(PNCurrentLocaleDidChangeNotification, nullptr);
}

std::string PNLocale::canonicalLanguageIdentifier(std::string_view identifier) {
    QStringList subtags = subtagsOf(identifier);
    if (const QLocale::Language language = languageForCode(subtags[0]); language != QLocale::AnyLanguage)
        subtags[0] = QLocale::languageToCode(language);
    // Length tells the subtags apart: two letters are a region, four a script, and the rest stay
    // in lower case. "zh_hant_tw" becomes "zh-Hant-TW", and "es-419" is unchanged.
    for (QString& subtag : std::span(subtags.data(), subtags.size()).subspan(1)) {
        if (subtag.size() == 2)
            subtag = subtag.toUpper();
        else if (subtag.size() == 4)
            subtag[0] = subtag[0].toUpper();
    }
    return subtags.join('-').toStdString();
}

std::string PNLocale::displayNameForLanguage(std::string_view identifier) {
    QStringList subtags = subtagsOf(identifier);
    const QLocale::Language language = languageForCode(subtags.takeFirst());
    if (language == QLocale::AnyLanguage)
        return {};

    QStringList details;
    for (const QString& subtag : subtags) {
        // "br" is no script but is a territory, so "pt-br" gives "Portuguese (Brazil)". A subtag
        // that is neither, such as a variant, is left out of the name.
        if (const auto script = QLocale::codeToScript(subtag); script != QLocale::AnyScript)
            details += QLocale::scriptToString(script);
        else if (const auto territory = QLocale::codeToTerritory(subtag); territory != QLocale::AnyTerritory)
            details += QLocale::territoryToString(territory);
    }
    const std::string name = QLocale::languageToString(language).toStdString();
    return details.isEmpty() ? name : name + " (" + details.join(", ").toStdString() + ")";
}

int PNLocale::localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    QCollator collator(QLocale(QString::fromStdString(currentLocale().localeIdentifier())));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int order =
        collator.compare(QString::fromUtf8(a.data(), std::ssize(a)), QString::fromUtf8(b.data(), std::ssize(b)));
    // Only the sign of the collator's result has a meaning, so it is reduced to -1, 0 or 1.
    return (order > 0) - (order < 0);
}

std::string PNLocale::languageCode() const {
    return _identifier.substr(0, _identifier.find('-'));
}

bool PNLocale::isRightToLeft() const {
    return QLocale(QString::fromStdString(_identifier)).textDirection() == Qt::RightToLeft;
}
