/*
 * Counts the notifications that caption settings send, first for changes made through the class
 * and then for one made to the settings file behind its back.
 */
#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNUserDefaults.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gmock/gmock.h>

TEST(CaptionAppearance, NotifiesOfChangesHereAndInOtherProcesses) {
    using enum SUCaptionAppearanceDisplayType;
    int changes = 0;
    const auto observation = PNNotificationCenter::defaultCenter().observe(
        kSUCaptionAppearanceSettingsChangedNotification, nullptr, [&](const PNNotification&) { ++changes; });

    // This sets the value that already holds, so nobody is told.
    SUCaptionAppearance::setDisplayType(Automatic);
    EXPECT_EQ(changes, 0);
    SUCaptionAppearance::setDisplayType(AlwaysOn);
    for (const char* language : {"eng", "de", "en", "en"})
        SUCaptionAppearance::addSelectedLanguage(language);
    EXPECT_THAT(SUCaptionAppearance::selectedLanguages(), testing::ElementsAre("en", "de"));
    settle();
    // AlwaysOn, "eng", "de" and the first "en" make four. The second "en" changes nothing.
    EXPECT_EQ(changes, 4);

    const std::string path = PNUserDefaults::forDomain("telbrin.captions").filePath();
    writeFile(path + ".new", R"({"DisplayType": 0})");
    // The rename replaces the file in one step, so a half-written one is not read.
    std::rename((path + ".new").c_str(), path.c_str());
    ASSERT_TRUE(waitUntil([&] { return changes == 5; }));
    EXPECT_EQ(SUCaptionAppearance::displayType(), ForcedOnly);
}
