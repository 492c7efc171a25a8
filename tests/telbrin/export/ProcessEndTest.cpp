#include "support/media/MediaFixtures.h"
#include "support/runtime/ChildProcess.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>

namespace fs = std::filesystem;

namespace {

constexpr int runCount = 50;
constexpr int runsAtOnce = 5;
/// Wall time for a batch of hosts to end, which they do within a few seconds even under a sanitizer.
constexpr double patience = 90;
/// Its index comes first, so that a copy cut short still opens.
const PatternFilm hevcFilm{
    .size = "640x360",
    .frameRate = 30,
    .sampleRate = 48000,
    .duration = 4,
    .keyFrameInterval = 15,
    .encoding = {"-c:v", "libx265", "-x265-params", "log-level=error", "-c:a", "aac", "-movflags", "+faststart"},
};

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename());
    return names;
}

struct HostRun {
    HostRun(const std::string& film, double lifetime, bool hasOwnApplication)
        : directory(makeTemporaryDirectory()), output(directory + "/film.mov"),
          host((writeFile(output, formerFilm), arguments(film, output, lifetime, hasOwnApplication))),
          lifetime(lifetime), hasOwnApplication(hasOwnApplication) {}

    static std::vector<std::string> arguments(const std::string& film, const std::string& output, double lifetime,
                                              bool hasOwnApplication) {
        std::vector<std::string> arguments{
            "env",  "QT_QPA_PLATFORM=offscreen", buildPath("tests/telbrin-exiting-host"), film,
            output, std::to_string(lifetime)};
        if (hasOwnApplication)
            arguments.push_back("--qt-application");
        return arguments;
    }

    static constexpr std::string_view formerFilm = "the film that was exported before";
    const std::string directory;
    const std::string output;
    ChildProcess host;
    const double lifetime;
    const bool hasOwnApplication;
};

// A host may return from main at any moment: while the film plays, while a thumbnail is decoded, drawn or stored,
// while the waveform is read, or while the export is written; and its own Qt application may go first. Each ends
// without a crash, a sanitizer's report or a hang, and the export leaves either the film that was there or a complete
// one.
TEST(ProcessEnd, AHostMayReturnFromMainWhilePreviewsAndAnExportRun) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "The host's decoders hand frames on through FFmpeg's own atomics, which ThreadSanitizer cannot see";
#endif
    const std::string film = patternFilm("exit.mp4", hevcFilm);
    std::mt19937 random(GTEST_FLAG_GET(random_seed));

    for (int first = 0; first < runCount && !HasFailure(); first += runsAtOnce) {
        std::list<HostRun> runs;
        for (int number = first; number < first + runsAtOnce; ++number) {
            const std::string damaged = makeTemporaryDirectory() + "/film.mp4";
            writeFile(damaged, damagedCopy(readFile(film), number, random));
            runs.emplace_back(damaged, 0.04 * number, number % 2 == 1);
        }
        const bool haveEnded = waitUntil(
            [&] { return std::ranges::all_of(runs, [](HostRun& run) { return run.host.exitStatus().has_value(); }); },
            patience);
        EXPECT_TRUE(haveEnded) << "a host hangs as it ends";

        for (HostRun& run : runs) {
            SCOPED_TRACE("a host that returns after " + std::to_string(run.lifetime) + " s" +
                         (run.hasOwnApplication ? ", with a Qt application of its own" : ""));
            EXPECT_EQ(run.host.exitStatus(), 0);
            const std::string errors = run.host.errors();
            EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
            EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
            EXPECT_EQ(namesIn(run.directory), std::vector<std::string>{"film.mov"});
            const std::string output = readFile(run.output);
            EXPECT_TRUE(output == HostRun::formerFilm || output.find("moov") != std::string::npos);
        }
    }
}

} // namespace
