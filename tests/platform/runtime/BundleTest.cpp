#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/private/StringTable.h"
#include "support/runtime/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Bundle, NamesStayInsideIt) {
    const std::string outside = makeTemporaryDirectory();
    std::filesystem::create_directories(outside + "/bundle/folder");
    writeFile(outside + "/x", "secret");
    writeFile(outside + "/bundle/a b.txt", "found");

    const PNBundle bundle(outside + "/bundle");
    EXPECT_EQ(bundle.contentsOfResource("a b.txt"), "found");
    for (const std::string& name : std::vector<std::string>{"../x", "folder/../../x", outside + "/x", "folder", ""})
        EXPECT_TRUE(bundle.URLForResource(name).isEmpty() && !bundle.contentsOfResource(name)) << name;
    EXPECT_TRUE(bundle.resourcesInFolder("..").empty());
}

TEST(Bundle, FindsTextsByLanguageAndTable) {
    const std::string directory = makeTemporaryDirectory();
    std::filesystem::create_directories(directory + "/strings/de");
    writeFile(directory + "/strings/one.strings", R"(/* "no" = "no"; */ "play" = "Play"; // Note
                                                     "%@\U00D7" = "\"%@\"\n\U00D7";)");
    writeFile(directory + "/strings/two.strings", R"("stop" = "Stop"; "cut" = "short\)");
    writeFile(directory + "/strings/de/one.strings", R"("play" = "Wiedergabe";)");

    const PNBundle bundle(directory);
    EXPECT_EQ(bundle.localizedString("play"), "Play");
    EXPECT_EQ(bundle.localizedString("%@×"), "\"%@\"\n×");
    EXPECT_EQ(bundle.localizedString("no"), "no");
    EXPECT_EQ(bundle.localizedString("cut"), "cut");
    EXPECT_EQ(bundle.localizedString("stop", "Halt", "one"), "Halt");

    PNLocale::setPreferredLanguages({"de_AT"});
    EXPECT_EQ(bundle.localizedString("play"), "Wiedergabe");
    EXPECT_EQ(bundle.localizedString("stop"), "Stop");
    PNLocale::setPreferredLanguages({"en", "de"});
    EXPECT_EQ(bundle.localizedString("play"), "Play");
    PNLocale::setPreferredLanguages({});
}

TEST(Bundle, OurOwnStringsFilesAreCompiledInAndAgree) {
    const auto files = PNBundle::builtIn().resourcesInFolder("strings");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        const std::string contents = PNBundle::builtIn().contentsOfResource(file).value();
        EXPECT_EQ(contents, readFile(sourcePath("resources/" + file)));
        StringTable table;
        EXPECT_TRUE(readStringsFile(contents, table)) << file;
        for (const auto& [key, text] : table)
            EXPECT_EQ(PNBundle::builtIn().localizedString(key), text) << "another file also has " << key;
    }
}
