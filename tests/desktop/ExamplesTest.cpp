// What the example programs say about themselves, without a display.

#include "support/runtime/ChildProcess.h"
#include "support/runtime/TestEnvironment.h"

#include <gmock/gmock.h>

#include <regex>

using namespace testing;

namespace {

TEST(Examples, HelpTellsWhatEachOptionAndKeyDoes) {
    const std::pair<std::string, std::vector<std::string>> programs[] = {
        {"telbrin-player", {"Space", "J, K, L", "Escape"}},
        {"telbrin-recorder", {"Space", "Up, Down"}},
        {"telbrin-qt-host", {"Space", "J, K, L"}},
    };
    for (const auto& [program, keys] : programs) {
        SCOPED_TRACE(program);
        const auto help = runProgramBlocking(
            {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", buildPath("bin/" + program), "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.errors, "");
        const std::string usage = help.output.substr(0, help.output.find('\n'));
        EXPECT_THAT(usage, StartsWith("usage: " + program + " "));

        // Each option of the usage line has a line of its own below.
        const std::regex option("\\[(--[a-z-]+)");
        for (auto each = std::sregex_iterator(usage.begin(), usage.end(), option); each != std::sregex_iterator();
             ++each)
            EXPECT_THAT(help.output, HasSubstr("\n  " + (*each)[1].str() + " ")) << (*each)[1];
        EXPECT_THAT(help.output, HasSubstr("\n  --help "));
        for (const auto& key : keys)
            EXPECT_THAT(help.output, HasSubstr("\n  " + key + " "));

        // Qt's host needs a display before it reads its arguments.
        const auto bare = runProgramBlocking({"env", "QT_QPA_PLATFORM=offscreen", buildPath("bin/" + program)});
        EXPECT_EQ(bare.status, 2);
        EXPECT_EQ(bare.output, "");
        EXPECT_EQ(bare.errors, usage + "\n");
    }
}

} // namespace
