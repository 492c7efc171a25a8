#include "platform/runtime/PNFormatter.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNNumbers.h"

#include <gmock/gmock.h>

TEST(Locale, CanonicalisesAndNamesLanguages) {
    const struct {
        const char *identifier, *canonical, *name;
    } cases[] = {{"eng", "en", "English"},
                 {"ger", "de", "German"},
                 {"deu", "de", "German"},
                 {"pt_br.UTF-8", "pt-BR", "Portuguese (Brazil)"},
                 {"und", "und", ""},
                 {"qqq", "qqq", ""},
                 {"", "", ""}};
    for (const auto& [identifier, canonical, name] : cases) {
        EXPECT_EQ(PNLocale::canonicalLanguageIdentifier(identifier), canonical);
        EXPECT_EQ(PNLocale::displayNameForLanguage(identifier), name);
    }
    EXPECT_EQ(PNLocale::localizedCaseInsensitiveCompare("émile", "Zoe"), -1);
    EXPECT_EQ(PNLocale::localizedCaseInsensitiveCompare("USB", "usb"), 0);
}

TEST(Locale, FollowsTheEnvironmentAndNotifies) {
    EXPECT_THAT(PNLocale::preferredLanguages(), testing::ElementsAre("en"));
    int changes = 0;
    const auto observation = PNNotificationCenter::defaultCenter().observe(
        PNCurrentLocaleDidChangeNotification, nullptr, [&](const PNNotification&) { ++changes; });
    setenv("LANGUAGE", "de_DE:fr", 1);
    PNLocale::setPreferredLanguages({});
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(PNLocale::preferredLanguages(), testing::ElementsAre("de-DE", "fr"));
    EXPECT_EQ(PNMake<PNNumberFormatter>()->stringFromNumber(1234.5), "1.234,5");

    unsetenv("LANGUAGE");
    PNLocale::setPreferredLanguages({});
}

TEST(Formatters, WriteNumbersSizesAndDurations) {
    using Cases = std::vector<std::pair<PNValue, std::string>>;
    const auto check = [](const PNFormatter& formatter, const Cases& cases) {
        for (const auto& [value, text] : cases)
            EXPECT_EQ(formatter.stringForObjectValue(value), text);
        EXPECT_EQ(formatter.stringForObjectValue(nullptr), "");
    };

    const auto number = PNMake<PNNumberFormatter>();
    number->setMaximumFractionDigits(1);
    check(*number, {{2.5, "2.5"}, {10, "10"}, {1.96, "2"}, {100.04, "100"}});

    const auto size = PNMake<PNByteCountFormatter>();
    size->setZeroPadsFractionDigits(true);
    check(*size, {{0, "Zero KB"},
                  {1, "1 byte"},
                  {999, "999 bytes"},
                  {34'400, "34 KB"},
                  {999'600, "1.0 MB"},
                  {3'450'000'000, "3.45 GB"}});

    check(*PNMake<PNDateComponentsFormatter>(),
          {{0.4, "zero seconds"}, {3625, "one hour, twenty-five seconds"}, {-120, "minus two minutes"}, {PNNaN, ""}});
}
