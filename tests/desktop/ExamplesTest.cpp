// What the example programs say about themselves and about what goes wrong.

#include "shared/Files.h"
#include "support/media/MediaFixtures.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/ChildProcess.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/TestDesktop.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

using namespace testing;

namespace {

/// For `env`: what LeakSanitizer says about its suppressions at the end would be a line more.
std::string quietLeakCheck() {
    // getenv gives null when the variable is not set. Options that are set are kept and the new
    // one joined on with a colon: "a=1" becomes "LSAN_OPTIONS=a=1:print_suppressions=0".
    const char* options = std::getenv("LSAN_OPTIONS");
    return "LSAN_OPTIONS=" + (options ? std::string(options) + ":" : "") + "print_suppressions=0";
}

// Takes the first line of --help as the list of what a program accepts, and holds the rest of the
// help against it. An option that is added to the usage line but not described below it fails
// here. The short form, the version and a call without arguments are checked in the same round.
TEST(Examples, HelpTellsWhatEachOptionAndKeyDoes) {
    // Each program with the keys that its help must explain, written as they stand at the start of
    // a help line.
    const std::pair<std::string, std::vector<std::string>> programs[] = {
        {"telbrin-player", {"Space", "J, K, L", "Escape"}},
        {"telbrin-recorder", {"Space", "Up, Down"}},
        {"telbrin-qt-host", {"Space", "J, K, L"}},
    };
    // Qt would say which of its plugins it loads, but these need nothing of it.
    const auto runWithoutQt = [](const std::string& program, const std::string& argument) {
        // QT_DEBUG_PLUGINS makes Qt write to the error output when it loads plugins, so empty
        // errors show that the answer came without starting Qt's platform. Removing both display
        // variables shows that no display is needed either.
        return runProgramBlocking({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_DEBUG_PLUGINS=1",
                                   "QT_QPA_PLATFORM=offscreen", buildPath("bin/" + program), argument});
    };
    for (const auto& [program, keys] : programs) {
        // Names the program in each failure message, as the checks below are the same for all
        // three.
        SCOPED_TRACE(program);
        const auto help = runWithoutQt(program, "--help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.errors, "");
        // The usage is the first line of the output. The call without arguments must print this
        // very line again, so it is kept.
        const std::string usage = help.output.substr(0, help.output.find('\n'));
        EXPECT_THAT(usage, StartsWith("usage: " + program + " "));

        // Each option of the usage line has a line of its own below.
        const std::regex option("\\[(--[a-z-]+)");
        // Goes over the options that follow an opening bracket: "[--size" yields "--size", while
        // what stands outside brackets is passed over. The line break, the two spaces and the
        // space behind the name make sure that the option begins a line of its own and is not just
        // the start of a longer name.
        for (auto each = std::sregex_iterator(usage.begin(), usage.end(), option); each != std::sregex_iterator();
             ++each)
            EXPECT_THAT(help.output, HasSubstr("\n  " + (*each)[1].str() + " ")) << (*each)[1];
        // These two are checked by name, so they must be described whether or not the usage line
        // has them in brackets.
        EXPECT_THAT(help.output, HasSubstr("\n  --help, -h "));
        EXPECT_THAT(help.output, HasSubstr("\n  --version "));
        for (const auto& key : keys)
            EXPECT_THAT(help.output, HasSubstr("\n  " + key + " "));
        // The short form must give the same text to the letter.
        const auto shortHelp = runWithoutQt(program, "-h");
        EXPECT_EQ(shortHelp.output, help.output);
        EXPECT_EQ(shortHelp.errors, "");

        const auto version = runWithoutQt(program, "--version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.errors, "");
        // MatchesRegex compares the whole output, so nothing may come before or after this one
        // line.
        EXPECT_THAT(version.output, MatchesRegex(program + " \\(Telbrin\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"));

        // Called with nothing, a program prints its usage as an error: status 2, the line on the
        // error output and nothing on the standard output. There is no display here and no
        // platform set, so the missing argument has to be noticed before the missing display.
        const auto bare =
            runProgramBlocking({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", buildPath("bin/" + program)});
        EXPECT_EQ(bare.status, 2);
        EXPECT_EQ(bare.output, "");
        EXPECT_EQ(bare.errors, usage + "\n");
    }
}

// Runs the three programs once for each row of a table and compares the status, the start of the
// error output and the number of its lines. The rows share one directory with files that must
// survive: whatever a program refuses to overwrite is read again at the end. Screenshots that
// should succeed are checked there too.
TEST(Examples, SayInOneLineWhatIsWrong) {
    // Has to come before the first run: the rows with Display::Private pass the test's own
    // environment on to the program.
    usePrivateDisplay();
    const std::string directory = makeTemporaryDirectory();
    const std::string film = fixturePath(Fixture::VideoOnly);
    const std::string taken = directory + "/taken.mov";
    // The word serves as a mark; the same text must be in the file after all rows have named it as
    // an output.
    writeFile(taken, "kept");
    const std::string damaged = directory + "/damaged.mp4";
    // The first 200 bytes of a real film: enough of a file to be found and opened, but too little
    // to play.
    writeFile(damaged, readFile(film).substr(0, 200));
    // The folder "gone" is not created, so this path fails for want of a folder and not because of
    // the file.
    const std::string nowhere = directory + "/gone/out.mov";
    // A screenshot follows no link.
    const std::string precious = directory + "/precious.txt";
    writeFile(precious, "kept");
    const std::string link = directory + "/link.png", dangling = directory + "/dangling.png";
    // One link leads to a file and the other to nothing. The second matters because a plain test
    // for existence follows links and would call that name free; writing through it would then
    // create a file in another place.
    std::filesystem::create_symlink(precious, link);
    std::filesystem::create_symlink(directory + "/nothing.png", dangling);
    // Each of these rows has a name of its own, since a picture left by an earlier row would make
    // the next one fail with "exists already".
    const std::string staleScreenshots[] = {directory + "/stale-x11.png", directory + "/stale-wayland.png",
                                            directory + "/named-x11.png", directory + "/unknown-platform.png",
                                            directory + "/nameless-platform.png"};

    // Usage errors end with 2, failures with 1. A display that is named but does not answer is none, and so is one of a
    // platform that cannot show the window: a screenshot is taken all the same, and with nothing wrong nothing is said.
    enum class Display { Private, None, OffScreen, StaleX11, StaleWayland, StaleBoth };
    // One run of a program and what it must say.
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        Display display;
        int status;
        // The beginning of the error output. Rows that end in a line break fix the whole line; the
        // others leave its end open, as after "bad size '12'; ". An empty text stands for a run
        // that says nothing.
        std::string line;
        // Settings for this row alone, as NAME=value. Most rows leave it out, which is why it
        // comes last and has a default.
        std::vector<std::string> environment = {};
    };
    // The rows also fix the order of the checks. Arguments are judged before the display: a bad
    // option without a display gives 2, while a good film without one gives 1. Output paths come
    // before the display as well, as the rows for --trim and --screenshot with Display::None show.
    // After "--" nothing is an option any more: "-dash.mp4" alone is an unknown option, but behind
    // "--" it is a film that cannot be found, and "--play" there counts as a second file.
    const Case cases[] = {
        {"telbrin-player",
         {"--controls", "sideways", film},
         Display::None,
         2,
         "telbrin-player: unknown controls style 'sideways'; one of inline, floating, minimal, none"},
        {"telbrin-player", {"--size", "12", film}, Display::None, 2, "telbrin-player: bad size '12'; "},
        {"telbrin-player", {"--size", "20000x10", film}, Display::None, 2, "telbrin-player: bad size '20000x10'; "},
        {"telbrin-player", {"--size", "1e3x500", film}, Display::None, 2, "telbrin-player: bad size '1e3x500'; "},
        {"telbrin-player", {"--size", "+960x540", film}, Display::None, 2, "telbrin-player: bad size '+960x540'; "},
        {"telbrin-player", {"--size", "960x540.5", film}, Display::None, 2, "telbrin-player: bad size '960x540.5'; "},
        {"telbrin-player", {"--bogus", film}, Display::None, 2, "telbrin-player: unknown option '--bogus'; "},
        {"telbrin-player", {"-x", film}, Display::None, 2, "telbrin-player: unknown option '-x'; --help lists them"},
        {"telbrin-player", {"--play=yes", film}, Display::None, 2, "telbrin-player: --play takes no value"},
        {"telbrin-player", {"--version=2", film}, Display::None, 2, "telbrin-player: --version takes no value"},
        {"telbrin-player", {"--help=1"}, Display::None, 2, "telbrin-player: --help takes no value"},
        {"telbrin-player", {"--controls=", film}, Display::None, 2, "telbrin-player: --controls needs a value"},
        {"telbrin-player", {"--controls", "", film}, Display::None, 2, "telbrin-player: --controls needs a value"},
        {"telbrin-player",
         {"--controls=sideways", film},
         Display::None,
         2,
         "telbrin-player: unknown controls style 'sideways'; "},
        {"telbrin-player", {"--size=12", film}, Display::None, 2, "telbrin-player: bad size '12'; "},
        {"telbrin-player", {"--bogus=1", film}, Display::None, 2, "telbrin-player: unknown option '--bogus'; "},
        {"telbrin-player", {"-dash.mp4"}, Display::None, 2, "telbrin-player: unknown option '-dash.mp4'; "},
        {"telbrin-player",
         {"--controls=floating", "--", "-dash.mp4"},
         Display::Private,
         1,
         "-dash.mp4: The media could not be found."},
        {"telbrin-player", {"--", film, "--play"}, Display::None, 2, "telbrin-player: one FILE|URL only, "},
        {"telbrin-player", {film, "--trim"}, Display::None, 2, "telbrin-player: --trim needs a value"},
        {"telbrin-player", {"--trim", "--play", film}, Display::None, 2, "telbrin-player: --trim needs a value"},
        {"telbrin-player",
         {"--controls", "minimal", "--trim", directory + "/out.mov", film},
         Display::None,
         2,
         "telbrin-player: --trim needs the inline or the floating controls"},
        {"telbrin-player", {film, film}, Display::None, 2, "telbrin-player: one FILE|URL only, but '" + film},
        {"telbrin-player", {"--play"}, Display::None, 2, "telbrin-player: no FILE|URL given"},
        {"telbrin-player", {film}, Display::None, 1, "telbrin-player: there is no display to show the window on; "},
        {"telbrin-player", {film}, Display::StaleX11, 1, "telbrin-player: the display :4321 could not be reached; "},
        {"telbrin-player",
         {film},
         Display::StaleX11,
         1,
         "telbrin-player: the display :4321 could not be reached; ",
         {"QT_QPA_PLATFORM=xcb"}},
        {"telbrin-player",
         {film},
         Display::None,
         1,
         "telbrin-player: there is no display to show the window on; ",
         {"QT_QPA_PLATFORM=xcb"}},
        {"telbrin-player",
         {film},
         Display::StaleWayland,
         1,
         "telbrin-player: the display telbrin-gone could not be reached; ",
         {"QT_QPA_PLATFORM=wayland"}},
        {"telbrin-player",
         {film},
         Display::Private,
         1,
         "telbrin-player: the platform 'nonsense' is none of xcb, wayland, wayland-egl and offscreen; ",
         {"QT_QPA_PLATFORM=nonsense"}},
        {"telbrin-player",
         {film},
         Display::Private,
         1,
         "telbrin-player: the platform 'eglfs' is none of ",
         {"QT_QPA_PLATFORM=xcb;eglfs"}},
        {"telbrin-player",
         {"--screenshot", staleScreenshots[2], film},
         Display::StaleX11,
         0,
         "",
         {"QT_QPA_PLATFORM=xcb"}},
        {"telbrin-player",
         {"--screenshot", staleScreenshots[3], film},
         Display::Private,
         0,
         "",
         {"QT_QPA_PLATFORM=nonsense"}},
        {"telbrin-player",
         {film},
         Display::Private,
         1,
         "telbrin-player: the platform ':x' is none of xcb, wayland, wayland-egl and offscreen; ",
         {"QT_QPA_PLATFORM=:x"}},
        {"telbrin-player", {"--screenshot", staleScreenshots[4], film}, Display::Private, 0, "", {"QT_QPA_PLATFORM=;"}},
        {"telbrin-player",
         {film},
         Display::StaleWayland,
         1,
         "telbrin-player: the display telbrin-gone could not be reached; "},
        {"telbrin-player", {"--screenshot", staleScreenshots[0], film}, Display::StaleX11, 0, ""},
        {"telbrin-player", {"--screenshot", staleScreenshots[1], film}, Display::StaleWayland, 0, ""},
        {"telbrin-player",
         {"--trim", nowhere, film},
         Display::None,
         1,
         "telbrin-player: cannot write " + nowhere + ": there is no folder " + directory + "/gone"},
        {"telbrin-player",
         {"--trim", directory, film},
         Display::None,
         1,
         "telbrin-player: cannot write " + directory + ": it is a folder"},
        {"telbrin-player",
         {"--screenshot", directory + "/gone/window.png", film},
         Display::None,
         1,
         "telbrin-player: cannot write " + directory + "/gone/window.png: "},
        {"telbrin-player",
         {"--trim", taken, film},
         Display::Private,
         1,
         "telbrin-player: " + taken + " exists already\n"},
        {"telbrin-player",
         {"--trim=" + taken, film},
         Display::None,
         1,
         "telbrin-player: " + taken + " exists already\n"},
        {"telbrin-player",
         {"--screenshot", taken, film},
         Display::None,
         1,
         "telbrin-player: " + taken + " exists already\n"},
        {"telbrin-player",
         {"--screenshot", link, film},
         Display::None,
         1,
         "telbrin-player: " + link + " exists already\n"},
        {"telbrin-player",
         {"--screenshot=" + dangling, film},
         Display::None,
         1,
         "telbrin-player: " + dangling + " exists already\n"},
        {"telbrin-player",
         {directory + "/missing.mp4"},
         Display::Private,
         1,
         directory + "/missing.mp4: The media could not be found."},
        {"telbrin-player", {"--audio", damaged}, Display::Private, 1, damaged + ": The media is damaged"},
        {"telbrin-recorder",
         {"--controls", "sideways", taken},
         Display::None,
         2,
         "telbrin-recorder: unknown controls style 'sideways'; one of inline, floating, devices"},
        {"telbrin-recorder", {"--bogus", taken}, Display::None, 2, "telbrin-recorder: unknown option '--bogus'"},
        {"telbrin-recorder", {"--test-camera"}, Display::None, 2, "telbrin-recorder: no OUTPUT given"},
        {"telbrin-recorder", {"--audio=yes", taken}, Display::None, 2, "telbrin-recorder: --audio takes no value"},
        {"telbrin-recorder", {"--version=2", taken}, Display::None, 2, "telbrin-recorder: --version takes no value"},
        {"telbrin-recorder",
         {"--screenshot", link, directory + "/new.mov"},
         Display::None,
         1,
         "telbrin-recorder: " + link + " exists already\n"},
        {"telbrin-recorder",
         {directory + "/new.mov"},
         Display::Private,
         1,
         "telbrin-recorder: the platform ';' is none of ",
         {"QT_QPA_PLATFORM=;"}},
        {"telbrin-recorder",
         {"--controls=devices", "--", "-take.mov"},
         Display::None,
         1,
         "telbrin-recorder: there is no display "},
        {"telbrin-recorder",
         {directory + "/new.mov"},
         Display::StaleX11,
         1,
         "telbrin-recorder: the display :4321 could not be reached; ",
         {"QT_QPA_PLATFORM=xcb"}},
        {"telbrin-recorder", {taken}, Display::Private, 1, "telbrin-recorder: " + taken + " exists already"},
        {"telbrin-recorder", {nowhere}, Display::Private, 1, "telbrin-recorder: cannot write " + nowhere + ": "},
        {"telbrin-recorder", {directory + "/new.mov"}, Display::None, 1, "telbrin-recorder: there is no display "},
        {"telbrin-recorder",
         {directory + "/new.mov"},
         Display::StaleX11,
         1,
         "telbrin-recorder: the display :4321 could not be reached; "},
        {"telbrin-qt-host", {"--bogus", film}, Display::OffScreen, 2, "telbrin-qt-host: unknown option '--bogus'"},
        {"telbrin-qt-host", {film, film}, Display::OffScreen, 2, "telbrin-qt-host: one FILE|URL only, "},
        {"telbrin-qt-host", {"--bogus", film}, Display::None, 2, "telbrin-qt-host: unknown option '--bogus'"},
        {"telbrin-qt-host", {film}, Display::None, 1, "telbrin-qt-host: there is no display "},
        {"telbrin-qt-host", {film}, Display::StaleX11, 1, "telbrin-qt-host: the display :4321 could not be reached\n"},
        {"telbrin-qt-host",
         {film},
         Display::StaleWayland,
         1,
         "telbrin-qt-host: the display telbrin-gone could not be reached\n"},
        {"telbrin-qt-host",
         {film},
         Display::StaleBoth,
         1,
         "telbrin-qt-host: the displays telbrin-gone and :4321 could not be reached\n"},
        {"telbrin-qt-host", {"-x", film}, Display::OffScreen, 2, "telbrin-qt-host: unknown option '-x'"},
        {"telbrin-qt-host", {"-dash.mp4"}, Display::OffScreen, 2, "telbrin-qt-host: unknown option '-dash.mp4'"},
        {"telbrin-qt-host", {"--", "-dash.mp4"}, Display::Private, 1, "-dash.mp4: The media could not be found."},
        {"telbrin-qt-host", {"--", "-platform"}, Display::Private, 1, "-platform: The media could not be found."},
        {"telbrin-qt-host", {"--", "-reverse"}, Display::Private, 1, "-reverse: The media could not be found."},
        {"telbrin-qt-host", {"--help=1", film}, Display::None, 2, "telbrin-qt-host: --help takes no value\n"},
        {"telbrin-qt-host",
         {"--version=2", film},
         Display::OffScreen,
         2,
         "telbrin-qt-host: --version takes no value\n"},
        {"telbrin-qt-host",
         {film},
         Display::StaleX11,
         1,
         "telbrin-qt-host: the display :4321 could not be reached\n",
         {"QT_QPA_PLATFORM=xcb"}},
        {"telbrin-qt-host",
         {"-platform", "xcb", film},
         Display::StaleX11,
         1,
         "telbrin-qt-host: the display :4321 could not be reached\n"},
        {"telbrin-qt-host",
         {"-display", ":4321", film},
         Display::Private,
         1,
         "telbrin-qt-host: the display :4321 could not be reached\n"},
        {"telbrin-qt-host", {"-platform", "xcb", film}, Display::None, 1, "telbrin-qt-host: there is no display "},
        {"telbrin-qt-host",
         {"-platform", "wayland", film},
         Display::None,
         1,
         "telbrin-qt-host: the display wayland-0 could not be reached\n"},
        {"telbrin-qt-host",
         {"-platform", "wayland", film},
         Display::StaleWayland,
         1,
         "telbrin-qt-host: the display telbrin-gone could not be reached\n"},
        {"telbrin-qt-host",
         {"-platform", "wayland", film},
         Display::Private,
         1,
         "telbrin-qt-host: the display wayland-0 could not be reached\n"},
        {"telbrin-qt-host", {film, "-platform"}, Display::Private, 2, "telbrin-qt-host: -platform needs a value\n"},
        {"telbrin-qt-host", {"-platform", "", film}, Display::Private, 2, "telbrin-qt-host: -platform needs a value\n"},
        {"telbrin-qt-host",
         {"--platform", "nonsense", film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform 'nonsense' is none of "},
        {"telbrin-qt-host",
         {film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform 'nonsense' is none of ",
         {"QT_QPA_PLATFORM=nonsense"}},
        {"telbrin-qt-host",
         {film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform ';' is none of ",
         {"QT_QPA_PLATFORM=;"}},
        {"telbrin-qt-host",
         {film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform ':' is none of ",
         {"QT_QPA_PLATFORM=:"}},
        {"telbrin-qt-host",
         {film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform ':x' is none of ",
         {"QT_QPA_PLATFORM=:x"}},
        {"telbrin-qt-host",
         {"-platform", ";", film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform ';' is none of "},
        {"telbrin-qt-host",
         {"-platform", ":", film},
         Display::Private,
         1,
         "telbrin-qt-host: the platform ':' is none of "},
        {"telbrin-qt-host",
         {directory + "/missing.mp4"},
         Display::Private,
         1,
         directory + "/missing.mp4: The media could not be found."},
        {"telbrin-qt-host", {damaged}, Display::Private, 1, damaged + ": The media is damaged"},
    };
    for (const auto& [program, arguments, display, status, line, environment] : cases) {
        // A program that opens its window where it should have failed would run on and hold up the
        // test. After 30 seconds timeout ends it with status 124, which no row expects.
        std::vector<std::string> command{"timeout", "30", "env"};
        // Both variables go first, so that a stale one can then be set without the other. The
        // options of env have to stand before its assignments, and therefore this comes before all
        // the settings below.
        if (display != Display::Private && display != Display::OffScreen)
            command.insert(command.end(), {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
        // StaleBoth takes this branch and the next, and so names two displays that do not answer.
        if (display == Display::StaleX11 || display == Display::StaleBoth)
            command.emplace_back("DISPLAY=:4321");
        if (display == Display::StaleWayland || display == Display::StaleBoth)
            command.emplace_back("WAYLAND_DISPLAY=telbrin-gone");
        // Needed because the lines of the error output are counted below.
        command.push_back(quietLeakCheck());
        if (display == Display::OffScreen)
            command.emplace_back("QT_QPA_PLATFORM=offscreen");
        // The row's own settings follow the general ones and still come before the program, since
        // env hands everything behind the program's name to it as arguments.
        command.insert(command.end(), environment.begin(), environment.end());
        command.push_back(buildPath("bin/" + program));
        command.insert(command.end(), arguments.begin(), arguments.end());

        // Builds the command as one would type it, without timeout and env, for the failure
        // message: "QT_QPA_PLATFORM=xcb telbrin-player" and then the arguments.
        std::string shown;
        for (const auto& setting : environment)
            shown += setting + " ";
        shown += program;
        for (const auto& argument : arguments)
            shown += " " + argument;
        SCOPED_TRACE(shown);
        const ProgramResult result = runProgramBlocking(command);
        EXPECT_EQ(result.status, status);
        // An empty text is the start of any output, so for rows that expect silence it is the
        // count of line ends below that decides.
        EXPECT_THAT(result.errors, StartsWith(line));
        // One line break means one line: neither a second complaint nor a warning from a library
        // may come with it.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), line.empty() ? 0 : 1) << result.errors;
        // Complaints belong on the error output; a script that reads the standard output gets
        // nothing.
        EXPECT_EQ(result.output, "");
    }
    // This file was offered as a trim, as a screenshot and as a recording, and has to hold its
    // mark after all of them.
    EXPECT_EQ(readFile(taken), "kept");
    // The link to this file was named as a screenshot by the player and by the recorder.
    EXPECT_EQ(readFile(precious), "kept");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(std::filesystem::exists(directory + "/nothing.png"));
    // Status 0 alone does not show that a picture was written. Each file must begin with the first
    // four bytes of the PNG signature.
    for (const auto& screenshot : staleScreenshots)
        EXPECT_THAT(readFile(screenshot), StartsWith("\x89PNG")) << screenshot;
}

// Covers the time between the look at the output's name and the writing of the picture. The server
// holds the film back to stretch that time, the test creates the file meanwhile, and the player
// must then leave it alone and say so. The order of the steps is what makes the outcome the same
// on each run.
TEST(Examples, AScreenshotLeavesAFileThatComesToBeThereAsItWas) {
    TestHTTPServer server;
    // The film comes over HTTP and not from the disk, because the test can hold back a server's
    // answer.
    const PNURL film = server.serve("/film.mp4", readFile(fixturePath(Fixture::VideoOnly)));
    const std::string png = makeTemporaryDirectory() + "/window.png";
    // Once the player asks for the film, it has looked at the PNG's name, and waits until the film comes.
    server.stall();
    // Started as a child and not run to its end, as the test has to act while the player waits.
    ChildProcess player({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", quietLeakCheck(),
                         buildPath("bin/telbrin-player"), "--screenshot", png, film.absoluteString()});
    // A stalled request is the sign that the player has come as far as loading. If it never gets
    // there, its own error output tells why.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() > 0; }, 60)) << player.errors();
    writeFile(png, "kept");
    // With the film let through, the player can finish its picture and finds the name taken.
    server.resume();
    EXPECT_EQ(player.waitForExit(), 1);
    // The message differs from the "exists already" of a file that was there from the start.
    EXPECT_EQ(player.errors(), "telbrin-player: " + png + " came to exist meanwhile; it is left as it was\n");
    EXPECT_EQ(readFile(png), "kept");
}

// A step that does nothing but fail as a system call does, with -1 and errno set. The error is a
// template argument so that each one gives a plain function that takes the two paths alone, and
// can stand in a list beside the real steps.
template <int error>
int failsWith(const char*, const char*) {
    errno = error;
    return -1;
}

// Calls the placing function directly with chosen lists of steps, because the file system that
// runs the test would use just the first step that works there. Each list is tried on a name that
// is taken and then on one that is free.
TEST(Examples, PutATrimInPlaceByTheStepsThatTheFileSystemHasWithoutReplacingAFile) {
    const std::string directory = makeTemporaryDirectory();
    // Both names are in one directory and so on one file system, which renaming and hard links
    // need.
    const std::string from = directory + "/.trim", to = directory + "/trimmed.mov";
    // Each of the steps alone, then with those before it missing, as on a file system without hard links, and with none
    // that works.
    const std::vector<std::vector<PlacingStep>> ways = {
        {placingSteps[0]},
        {placingSteps[1]},
        {placingSteps[2]},
        {failsWith<ENOSYS>, placingSteps[1], placingSteps[2]},
        {failsWith<EINVAL>, failsWith<EPERM>, placingSteps[2]},
        {failsWith<EOPNOTSUPP>, failsWith<EOPNOTSUPP>, placingSteps[2]},
    };
    for (std::size_t index = 0; index < ways.size(); ++index) {
        // The lists have no names, so a failure is told by its index: 3, for example, is the one
        // that begins with ENOSYS.
        SCOPED_TRACE(index);
        // Both files are written anew in each round, since the round before has moved the one and
        // removed the other.
        writeFile(from, "trim");
        writeFile(to, "kept");
        // The name is taken, so the move must fail and leave both files as they were. Above all,
        // the trim must not be lost with the refusal.
        EXPECT_FALSE(moveIntoPlaceOfNothing(from, to, ways[index]));
        // Checked before the files are read, as that could change errno. In the lists that begin
        // with failing steps EEXIST also shows that the search went on to a real step, and that
        // the earlier ENOSYS or EINVAL is not what the caller gets.
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(readFile(to), "kept");
        EXPECT_EQ(readFile(from), "trim");

        // Now the name is free and the same list must succeed.
        std::filesystem::remove(to);
        EXPECT_TRUE(moveIntoPlaceOfNothing(from, to, ways[index]));
        EXPECT_EQ(readFile(to), "trim");
        // The old name has to go as well. A hard link by itself would leave the file under both
        // names.
        EXPECT_FALSE(std::filesystem::exists(from));
        std::filesystem::remove(to);
    }

    // The last round moved the trim away, so there has to be a new one for the list in which each
    // step fails.
    writeFile(from, "trim");
    const std::vector<PlacingStep> noneWorks = {failsWith<ENOSYS>, failsWith<EOPNOTSUPP>, failsWith<EPERM>};
    EXPECT_FALSE(moveIntoPlaceOfNothing(from, to, noneWorks));
    // Of ENOSYS, EOPNOTSUPP and EPERM the caller sees the last, the error of the step tried at the
    // end.
    EXPECT_EQ(errno, EPERM);
    // The trim stays under its first name, and nothing half done appears under the other.
    EXPECT_EQ(readFile(from), "trim");
    EXPECT_FALSE(std::filesystem::exists(to));
}

// Drives the real player by keyboard until the selection has no length, then confirms it. The
// player must end with status 1 and one line that says where the empty selection lies, and must
// write no file.
TEST(Examples, ThePlayerRefusesToExportAnEmptySelection) {
    const std::string output = makeTemporaryDirectory() + "/trimmed.mov";
    TestDesktop desktop;
    ChildProcess player(
        {"env", quietLeakCheck(), buildPath("bin/telbrin-player"), "--trim", output, fixturePath(Fixture::VideoOnly)});
    // Waits until the player's window is visible. If several identifiers are printed, the next
    // statement takes the first line.
    const std::string id = desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(player.id())});
    // The window must be active before keys are sent, as xdotool sends them to whichever window
    // has the focus.
    desktop.xdotool({"windowactivate", "--sync", id.substr(0, id.find('\n'))});

    // The start handle goes in twentieths of the film, up to the end handle. Until the media has loaded there is no
    // bar, and the keys do nothing that lasts.
    std::vector<std::string> keys{"key", "Tab"};
    // The film lasts 4 seconds, so a twentieth is 0.2 s, and 20 presses take the start from 0 to
    // 4.0. The 21st is one more than needed and must not push the start past the end.
    keys.insert(keys.end(), 21, "Right");
    // Confirms the selection, in the same xdotool call as the keys that made it.
    keys.emplace_back("Return");
    // When the media will be loaded is not known from outside, so the whole series is sent again,
    // up to 30 times, with a wait for the player's exit in between. The loop ends as soon as the
    // player has exited.
    for (int count = 0; count < 30 && !player.waitForExit(1); ++count)
        desktop.xdotool(keys);
    EXPECT_EQ(player.waitForExit(), 1);
    EXPECT_EQ(player.output(), "");
    // The whole error output is compared. The 4.000 shows that the start handle came to rest on
    // the end handle.
    EXPECT_EQ(player.errors(), "telbrin-player: nothing is selected: the selection starts and ends at 4.000 s\n");
    // The refusal comes before anything is written, so not even an empty file is left.
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Holds the list of types in the desktop entry against what the player can open. The types are
// read from the built entry, ffmpeg makes a short sample of each, and the player has to take a
// screenshot of each sample without a word of complaint. A type added to the entry is thereby
// tested without a change here, as long as there is a recipe for it.
TEST(Examples, ThePlayerOpensEachMediaTypeThatItsDesktopEntryNames) {
    // How to make a second of each type, after a picture and a tone as the inputs.
    const std::map<std::string, std::pair<std::string, std::vector<std::string>>> recipes = {
        {"video/mp4", {"mp4", {"-c:v", "libx264", "-c:a", "aac"}}},
        {"video/quicktime", {"mov", {"-c:v", "libx264", "-c:a", "aac"}}},
        {"video/x-matroska", {"mkv", {"-c:v", "libx264", "-c:a", "aac"}}},
        {"video/webm", {"webm", {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"}}},
        {"video/x-msvideo", {"avi", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}}},
        {"video/mpeg", {"mpg", {"-c:v", "mpeg1video", "-c:a", "mp2"}}},
        {"video/mp2t", {"ts", {"-c:v", "libx264", "-c:a", "aac"}}},
        {"video/x-flv", {"flv", {"-c:v", "libx264", "-c:a", "aac"}}},
        {"video/ogg", {"ogv", {"-c:v", "libtheora", "-c:a", "libvorbis"}}},
        {"video/3gpp", {"3gp", {"-c:v", "libx264", "-c:a", "aac"}}},
        {"video/x-ms-wmv", {"wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}}},
        {"audio/mpeg", {"mp3", {"-vn", "-c:a", "libmp3lame"}}},
        {"audio/mp4", {"m4a", {"-vn", "-c:a", "aac"}}},
        {"audio/aac", {"aac", {"-vn", "-c:a", "aac"}}},
        {"audio/flac", {"flac", {"-vn", "-c:a", "flac"}}},
        {"audio/ogg", {"oga", {"-vn", "-c:a", "flac"}}},
        {"audio/x-vorbis+ogg", {"ogg", {"-vn", "-c:a", "libvorbis"}}},
        {"audio/opus", {"opus", {"-vn", "-c:a", "libopus"}}},
        {"audio/x-wav", {"wav", {"-vn", "-c:a", "pcm_s16le"}}},
        {"audio/x-aiff", {"aiff", {"-vn", "-c:a", "pcm_s16be"}}},
        {"audio/webm", {"weba", {"-vn", "-c:a", "libopus", "-f", "webm"}}},
        {"audio/x-matroska", {"mka", {"-vn", "-c:a", "libvorbis"}}},
        {"audio/ac3", {"ac3", {"-vn", "-c:a", "ac3"}}},
    };
    // Kept in a variable because the match below points into this string and does not copy it.
    const std::string entry = readFile(buildPath("share/applications/telbrin-player.desktop"));
    std::smatch list;
    // The line must begin with the key and end with a semicolon. The group leaves that last
    // semicolon out: "MimeType=video/mp4;audio/flac;" gives "video/mp4;audio/flac". A dot does not
    // match a line break, so the group stays within one line.
    ASSERT_TRUE(std::regex_search(entry, list, std::regex("\nMimeType=(.+);\n"))) << entry;
    std::vector<std::string> types;
    std::stringstream names(list[1].str());
    // Splits at the semicolons, so the example above becomes two types.
    for (std::string type; std::getline(names, type, ';');)
        types.push_back(type);
    // Without types the loops below would run zero times and the test would pass without having
    // opened anything.
    ASSERT_FALSE(types.empty());

    const std::string directory = makeTemporaryDirectory();
    // Runs parallel to types: files[i] is the sample for types[i], which the messages at the end
    // rely on.
    std::vector<std::string> files;
    for (const auto& type : types) {
        // Stops with the name of the type when the entry lists one without a recipe; at() would
        // throw without saying which. A recipe that the entry does not use does no harm.
        ASSERT_TRUE(recipes.contains(type)) << "No way to make " << type;
        const auto& [extension, settings] = recipes.at(type);
        // The extensions in the recipes all differ, so no sample overwrites another. ffmpeg also
        // chooses the container by the extension; the recipe for weba names its format itself.
        files.push_back(directory + "/sample." + extension);
        // Two made-up inputs of one second each: a test picture of 160 by 90 at 25 frames a
        // second, and a sine at 48000 samples a second, a rate that Opus accepts. The recipes for
        // sound drop the picture with -vn.
        std::vector<std::string> command{"ffmpeg",
                                         "-v",
                                         "error",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "testsrc2=d=1:s=160x90:r=25",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "sine=d=1:sample_rate=48000",
                                         "-pix_fmt",
                                         "yuv420p"};
        // ffmpeg applies options to the file that follows them, so the codecs stand after both
        // inputs and right before the output.
        command.insert(command.end(), settings.begin(), settings.end());
        command.push_back(files.back());
        // A sample that could not be made is a failure of the preparation, so the test ends here
        // and does not blame the player.
        ASSERT_EQ(runProgramBlocking(command).status, 0) << type;
    }
    // A few at a time.
    for (std::size_t first = 0; first < files.size(); first += 4) {
        // All players of a group are started before the first is waited for, so up to four run
        // side by side.
        std::vector<std::unique_ptr<ChildProcess>> players;
        // The last group may be smaller: with 23 files the groups begin at 0, 4 and so on up to
        // 20, and the last ends at 23 and not at 24. Pointers are stored so that the process
        // objects stay in place while the vector grows.
        for (std::size_t index = first; index < std::min(first + 4, files.size()); ++index)
            players.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{"env", quietLeakCheck(), buildPath("bin/telbrin-player"), "--screenshot",
                                         files[index] + ".png", files[index]}));
        // Bounded by the players that were started and not by four, which matters for a short last
        // group.
        for (std::size_t index = first; index < first + players.size(); ++index) {
            // The index counts through all files, and the group's own list starts at 0, so file 21
            // in the group from 20 is player 1.
            ChildProcess& player = *players[index - first];
            // In screenshot mode the player exits by itself. Status 0 says that it opened the
            // sample, and the empty error output that it had nothing to remark, not even a
            // warning.
            EXPECT_EQ(player.blockUntilExit(), 0) << types[index] << ": " << player.errors();
            EXPECT_EQ(player.errors(), "") << types[index];
        }
    }
}

} // namespace
