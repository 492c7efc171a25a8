#include "platform/runtime/PNUserDefaults.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(UserDefaults, ReplacesTheFileInOneStepAndKeepsWhatOthersWrote) {
    PNUserDefaults& defaults = PNUserDefaults::forDomain("../shared");
    const std::string path = defaults.filePath();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(std::getenv("XDG_CONFIG_HOME")) / "telbrin");

    defaults.registerDefaults({{"volume", 0.25}});
    defaults.setValueForKey(PNArray{"de", "en"}, "languages");
    settle();
    EXPECT_THAT(readFile(path), AllOf(HasSubstr("languages"), Not(HasSubstr("volume"))));

    const std::string fromAnotherProcess = R"({"theirs": true, "volume": 0.75, "languages": ["fr"]})";
    writeFile(path, fromAnotherProcess);
    const std::string oldFile = makeTemporaryDirectory() + "/old";
    fs::create_hard_link(path, oldFile);
    defaults.setValueForKey(nullptr, "volume");
    settle();

    EXPECT_EQ(readFile(oldFile), fromAnotherProcess);
    EXPECT_TRUE(defaults.boolForKey("theirs"));
    EXPECT_EQ(defaults.doubleForKey("volume"), 0.25);
    EXPECT_THAT(defaults.stringsForKey("languages"), testing::ElementsAre("fr"));
}

TEST(UserDefaults, AGarbledFileGivesTheDefaults) {
    PNUserDefaults& defaults = PNUserDefaults::forDomain("garbled");
    fs::create_directories(fs::path(defaults.filePath()).parent_path());
    for (const std::string& contents : std::vector<std::string>{"", R"({"size": 1)", "[1]", "\xff\xfe",
                                                                R"({"size": "9"})", std::string(100'000, '[')}) {
        writeFile(defaults.filePath(), contents);
        defaults.synchronize();
        EXPECT_EQ(defaults.doubleForKey("size", 4), 4) << contents.substr(0, 20);
    }
}

TEST(UserDefaults, AChangeThatCannotBeWrittenIsKeptForLater) {
    PNUserDefaults& defaults = PNUserDefaults::forDomain("blocked");
    fs::create_directories(defaults.filePath());
    defaults.setValueForKey(3, "count");
    settle();
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.integerForKey("count"), 3);

    fs::remove(defaults.filePath());
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_THAT(readFile(defaults.filePath()), HasSubstr("count"));
}
