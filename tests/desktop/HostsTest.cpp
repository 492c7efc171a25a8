// Whole programs on the shared library, watched from outside.

#include "platform/graphics/DWImage.h"
#include "support/media/MediaFixtures.h"
#include "support/media/SoundRecorder.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/ScreenReader.h"
#include "support/toolkit/TestDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <sstream>

namespace {

using std::to_string;

/// A program's window on the private display, in which a fixture is playing.
class HostTest : public testing::Test {
protected:
    /// An example by its name, or a program by its path. Its window, when the name of that is given.
    void start(std::vector<std::string> arguments, const std::string& windowName = {}) {
        if (!arguments.front().starts_with('/'))
            arguments.front() = buildPath("bin/" + arguments.front());
        arguments.push_back(fixturePath(Fixture::LongMovie));
        host = std::make_unique<ChildProcess>(arguments);
        std::vector<std::string> search{"search", "--sync", "--onlyvisible", "--pid", to_string(host->id())};
        if (!windowName.empty())
            search.insert(search.end(), {"--all", "--name", "^" + windowName + "$"});
        std::istringstream(desktop.xdotool(search)) >> id;
        ASSERT_TRUE(waitUntil([&] { return shownFrame() >= 0; }))
            << geometryOf(id).description() << " " << host->errors();
        desktop.xdotool({"windowactivate", "--sync", id});
    }

    /// Where a window is on the X screen.
    DWPixelRect geometryOf(const std::string& window) {
        std::map<std::string, int> geometry;
        std::istringstream lines(desktop.xdotool({"getwindowgeometry", "--shell", window}));
        for (std::string line; std::getline(lines, line);)
            geometry[line.substr(0, line.find('='))] = std::stoi(line.substr(line.find('=') + 1));
        return {geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]};
    }

    /// Where the fixture's picture is on the screen, judging by the two colours of its lower half.
    static DWPixelRect pictureIn(const DWImage& screen) {
        const auto has = [&](int x, int y, std::uint32_t rgb) {
            return isCloseTo(screen.colorAt(x, y), {(rgb >> 16) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0},
                             0.05);
        };
        for (int y = 0; y < screen.height(); y += 2) {
            for (int left = 0; left < screen.width(); left += 16) {
                if (!has(left, y, fixtureLeftColor))
                    continue;
                const int row = std::min(y + 20, screen.height() - 1); // Clear of the blur at the edge.
                int right = screen.width() - 1;
                while (left > 0 && has(left - 1, row, fixtureLeftColor))
                    --left;
                while (right > left && !has(right, row, fixtureRightColor))
                    --right;
                const int height = (right - left) * 9 / 16;
                return {left, std::max(0, y - height / 2), right - left, height};
            }
        }
        return {};
    }

    int shownFrame() {
        const auto screen = desktop.screenshot();
        picture = pictureIn(*screen);
        if (picture.isEmpty() || picture.bottom() > screen->height())
            return -1;
        const DWPixelBuffer pixels = screen->pixels().part(picture);
        return frameNumber(pixels.data, pixels.bytesPerRow, pixels.width, pixels.height);
    }

    [[nodiscard]] bool pictureMovesOn() {
        const int frame = shownFrame();
        return waitUntil([&] { return shownFrame() > frame + 15; });
    }

    void closeWindow() { desktop.xdotool({"key", "alt+F4"}); }

    TestDesktop desktop;
    std::unique_ptr<ChildProcess> host;
    std::string id;
    DWPixelRect picture;
};

TEST_F(HostTest, AQtWidgetsApplicationPlaysResizesAndTakesInput) {
    start({"telbrin-qt-host"});
    const auto titleIs = [&](const std::string& state) {
        return waitUntil([&] { return desktop.xdotool({"getwindowname", id}).starts_with("Qt host: " + state); });
    };

    // The window is then higher than the picture needs, so the controls lie in a black band at its bottom.
    desktop.xdotool({"windowsize", "--sync", id, "900", "700"});
    EXPECT_TRUE(waitUntil([&] { return shownFrame() == 0 && picture.width > 850; }));
    const auto pointAt = [&](int x) { desktop.xdotool({"mousemove", "--window", id, to_string(x), "645"}); };

    pointAt(40);
    desktop.xdotool({"click", "1"});
    EXPECT_TRUE(titleIs("Playing"));
    EXPECT_TRUE(pictureMovesOn());
    desktop.pressKey("space");
    EXPECT_TRUE(titleIs("Paused"));

    pointAt(300);
    desktop.xdotool({"mousedown", "1"});
    pointAt(750);
    EXPECT_TRUE(waitUntil([&] { return shownFrame() > 500; })) << shownFrame();
    desktop.xdotool({"mouseup", "1"});

    closeWindow();
    EXPECT_EQ(host->waitForExit(), 0) << host->errors();
}

/// The player's window is 640 by 360 points, in a layout that leaves the window's size to it.
const std::vector<std::string> layoutHostCases[] = {{}, {"--borderless"}};

TEST_F(HostTest, AQtWidgetInALayoutBringsItsWindowUpAtTheWindowsSizeWithItsPicture) {
    for (const auto& options : layoutHostCases) {
        SCOPED_TRACE(options.empty() ? "titled" : options.front());
        std::vector<std::string> arguments{buildPath("tests/telbrin-layout-host")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        start(arguments, "Layout host");
        if (HasFatalFailure())
            return;
        const DWPixelRect window = geometryOf(id);
        EXPECT_GE(window.width, 640) << window.description();
        EXPECT_GE(window.height, 360) << window.description();
        // The film fills the widget, which is the window's size, and its number reads in full.
        EXPECT_NEAR(picture.width, 640, 4) << picture.description();
        closeWindow();
        EXPECT_EQ(host->waitForExit(), 0) << host->errors();
    }
}

TEST(ExamplePlayer, PlaysOnWayland) {
    const ChildProcess weston({"weston", "--backend=headless-backend.so", "--socket=telbrin", "--idle-time=0"});
    const std::string socket = std::string(getenv("XDG_RUNTIME_DIR")) + "/telbrin";
    ASSERT_TRUE(waitUntil([&] { return access(socket.c_str(), F_OK) == 0; })) << weston.errors();

    // The protocol's trace tells each picture that the player hands over.
    ChildProcess player({"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=telbrin", "QT_QPA_PLATFORM=wayland",
                         "WAYLAND_DEBUG=client", buildPath("bin/telbrin-player"), "--controls", "none", "--play",
                         fixturePath(Fixture::LongMovie)});
    const auto pictureCount = [&] {
        const std::string trace = player.errors();
        int count = 0;
        for (std::size_t at = 0; (at = trace.find(".attach(wl_buffer", at + 1)) != std::string::npos;)
            ++count;
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return pictureCount() > 60; })) << pictureCount();
    EXPECT_EQ(player.exitStatus(), std::nullopt);
}

/// A Wayland desktop at a scale, with the Qt host in it. Weston shows what it composes in a window on the private X
/// display, so the screen's pixels are what the user would see; the pointer and keys reach it through that window.
class QtHostOnWaylandTest : public HostTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const int scale = GetParam();
        weston = std::make_unique<ChildProcess>(
            std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=telbrin-x11", "--idle-time=0",
                                     "--no-config", "--use-pixman", "--scale=" + to_string(scale),
                                     "--width=" + to_string(1800 / scale), "--height=" + to_string(1120 / scale)});
        const std::string socket = std::string(getenv("XDG_RUNTIME_DIR")) + "/telbrin-x11";
        ASSERT_TRUE(waitUntil([&] { return access(socket.c_str(), F_OK) == 0; })) << weston->errors();
        ASSERT_TRUE(waitUntil([&] {
            return runProgram({"xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$"}).status == 0;
        })) << weston->errors();
        std::istringstream(desktop.xdotool({"search", "--onlyvisible", "--class", "^Weston Compositor$"})) >> id;
        desktop.xdotool({"windowactivate", "--sync", id});
        output = geometryOf(id);
        // Weston follows the pointer once it has come in from outside its window.
        desktop.xdotool({"mousemove", "0", "0", "sleep", "0.1", "mousemove", "--window", id, "100", "100"});
    }

    /// The Qt host, or another program by its path and arguments, playing the film.
    [[nodiscard]] bool startHost(Fixture film, std::vector<std::string> program = {buildPath("bin/telbrin-qt-host")}) {
        std::vector<std::string> arguments{"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=telbrin-x11",
                                           "QT_QPA_PLATFORM=wayland",
                                           // What Mesa leaves behind is known only from the whole stack.
                                           "ASAN_OPTIONS=fast_unwind_on_malloc=0"};
        arguments.insert(arguments.end(), program.begin(), program.end());
        arguments.push_back(fixturePath(film));
        host = std::make_unique<ChildProcess>(arguments);
        return waitUntil([&] { return shownFrame() == 0; });
    }

    int pixels(double points) const { return int(points * GetParam()); }

    static bool isNeutral(std::uint32_t pixel, int least, int most) {
        const int red = pixel >> 16 & 255, green = pixel >> 8 & 255, blue = pixel & 255;
        return std::max({red, green, blue}) - std::min({red, green, blue}) < 16 && red >= least && red <= most;
    }

    /// The timeline of the controls over the picture, as the row and the columns of its track: a line that lightens
    /// what lies under it, on a bar that darkens it.
    DWPixelRect timeline() {
        const auto screen = desktop.screenshot();
        const auto isLighter = [](std::uint32_t pixel, std::uint32_t than) {
            for (const int shift : {0, 8, 16})
                if (int(pixel >> shift & 255) < int(than >> shift & 255) + 24)
                    return false;
            return true;
        };
        const int gap = pixels(3);
        for (int y = std::min(picture.bottom(), screen->height()) - 1; y > picture.y + picture.height / 2; --y) {
            const std::uint32_t* row = screen->pixels().row(y);
            const std::uint32_t* above = screen->pixels().row(y - gap);
            // The longest run, across the playhead but not on to the times beside it.
            DWPixelRect longest, run;
            for (int x = picture.x; x < picture.right(); ++x) {
                if (!isLighter(row[x], above[x]))
                    continue;
                run = x - run.right() <= gap ? DWPixelRect{run.x, y, x + 1 - run.x, 1} : DWPixelRect{x, y, 1, 1};
                longest = run.width > longest.width ? run : longest;
            }
            // The controls stand clear of the view's edges, where the window's background begins.
            if (longest.width > picture.width / 3 && longest.width < picture.width * 9 / 10)
                return longest;
        }
        return {};
    }

    /// Clicks on the timeline at a fraction of its length, once the pointer over the picture has brought it up.
    [[nodiscard]] bool clickTimelineAt(double fraction) {
        const int x = picture.x + picture.width / 2, y = picture.y + pixels(20);
        desktop.xdotool(
            {"mousemove", to_string(x), to_string(y), "sleep", "0.1", "mousemove", to_string(x + 5), to_string(y)});
        // Once the controls have come up in full.
        DWPixelRect track;
        if (!waitUntil([&] {
                const DWPixelRect previous = std::exchange(track, timeline());
                return !track.isEmpty() && track == previous;
            }))
            return false;
        desktop.xdotool(
            {"mousemove", to_string(track.x + int(track.width * fraction)), to_string(track.y), "click", "1"});
        lastTrack = track;
        return true;
    }

    /// The frame that the picture settles on, once it has stood for some frames' time: two looks in a row can catch
    /// one picture while it plays.
    int stillFrame() {
        using Clock = std::chrono::steady_clock;
        int frame = -1;
        Clock::time_point since;
        return waitUntil([&] {
            if (const int shown = shownFrame(); shown != frame) {
                frame = shown;
                since = Clock::now();
            }
            return frame >= 0 && Clock::now() - since >= std::chrono::milliseconds(300);
        })
                   ? frame
                   : -1;
    }

    /// The edge of the host's window, going from a point of its content in a direction: across the content, then
    /// across the window's background.
    int windowEdge(int x, int y, int dx, int dy) {
        const auto screen = desktop.screenshot();
        const auto isBackground = [&](int x, int y) {
            return x >= 0 && x < screen->width() && y >= 0 && y < screen->height() &&
                   isNeutral(screen->pixels().row(y)[x], 0xE0, 0xFF);
        };
        for (int step = 0; step < pixels(40) && !isBackground(x, y); ++step) {
            x += dx;
            y += dy;
        }
        while (isBackground(x + dx, y + dy)) {
            x += dx;
            y += dy;
        }
        return dx ? x : y;
    }

    /// Holds the desktop's modifier and drags the window by a number of pixels.
    void dragWindow(int dx, int dy) {
        const int x = picture.x + picture.width / 2, y = picture.y + picture.height / 2;
        desktop.xdotool({"mousemove",
                         to_string(x),
                         to_string(y),
                         "keydown",
                         "super",
                         "mousedown",
                         "1",
                         "sleep",
                         "0.1",
                         "mousemove",
                         to_string(x + dx / 2),
                         to_string(y + dy / 2),
                         "sleep",
                         "0.1",
                         "mousemove",
                         to_string(x + dx),
                         to_string(y + dy),
                         "sleep",
                         "0.1",
                         "mouseup",
                         "1",
                         "keyup",
                         "super"});
    }

    const ScreenReader screenReader;
    std::unique_ptr<ChildProcess> weston;
    /// Weston's output, on the X screen.
    DWPixelRect output;
    DWPixelRect lastTrack;
};

TEST_P(QtHostOnWaylandTest, PlaysInsideItsWidgetTakesInputMovesResizesAndCloses) {
    ASSERT_TRUE(startHost(Fixture::LongMovie)) << host->errors();
    // The widget is 658 points wide, and the film fills its width.
    EXPECT_NEAR(picture.width, pixels(658), pixels(8)) << picture.description();

    ASSERT_TRUE(clickTimelineAt(0.75));
    EXPECT_TRUE(waitUntil([&] { return std::abs(shownFrame() - 450) < 60; }))
        << shownFrame() << " " << lastTrack.description();
    desktop.pressKey("space");
    EXPECT_TRUE(pictureMovesOn());
    desktop.pressKey("space");
    int frame = stillFrame();
    desktop.pressKey("Right");
    EXPECT_TRUE(waitUntil([&] { return shownFrame() == frame + 1; })) << frame << " " << shownFrame();
    // The widget holds the view's elements too.
    const ProgramResult pressed = screenReader.press("Timeline");
    EXPECT_EQ(pressed.output, "slider\n") << pressed.errors;
    EXPECT_TRUE(waitUntil([&] { return shownFrame() > frame + 10; })) << frame << " " << shownFrame();

    // Towards the middle of the output, so that it stays in full on the output.
    const DWPixelRect before = picture;
    const int middleX = output.x + output.width / 2, middleY = output.y + output.height / 2;
    const int dx = picture.x + picture.width / 2 > middleX ? -pixels(100) : pixels(100);
    const int dy = picture.y + picture.height / 2 > middleY ? -pixels(20) : pixels(20);
    dragWindow(dx, dy);
    EXPECT_TRUE(waitUntil([&] { return shownFrame() >= 0 && picture == before.offsetBy(dx, dy); }))
        << before.description() << " " << picture.description();
    ASSERT_TRUE(clickTimelineAt(0.25));
    EXPECT_TRUE(waitUntil([&] { return std::abs(shownFrame() - 150) < 60; }))
        << shownFrame() << " " << lastTrack.description();
    frame = stillFrame();
    desktop.pressKey("Left");
    EXPECT_TRUE(waitUntil([&] { return shownFrame() == frame - 1; })) << frame << " " << shownFrame();

    // The bottom right corner of the window's frame, which the toolkit draws itself on Wayland.
    const int right = windowEdge(picture.right() - 1, picture.y + picture.height / 2, 1, 0);
    const int bottom = windowEdge(right - pixels(8), picture.bottom() - 1, 0, 1);
    // While it plays, which it goes on doing, and then closing.
    desktop.pressKey("space");
    const DWPixelRect large = picture;
    desktop.xdotool({"mousemove", to_string(right), to_string(bottom), "mousedown", "1", "sleep", "0.1", "mousemove",
                     to_string(right - pixels(50)), to_string(bottom - pixels(30)), "sleep", "0.1", "mousemove",
                     to_string(right - pixels(100)), to_string(bottom - pixels(60)), "sleep", "0.1", "mouseup", "1"});
    EXPECT_TRUE(waitUntil([&] { return shownFrame() >= 0 && picture.width < large.width - pixels(60); }))
        << picture.description();
    EXPECT_TRUE(pictureMovesOn());

    // The close button at the right of the title bar.
    // Up from the last cell of the picture's number, which is always black.
    const int top = windowEdge(picture.right() - picture.width / 32, picture.y + 1, 0, -1);
    const int newRight = windowEdge(picture.right() - 1, picture.y + picture.height / 2, 1, 0);
    desktop.xdotool({"mousemove", to_string(newRight - pixels(12)), to_string(top + pixels(15)), "click", "1"});
    EXPECT_EQ(host->waitForExit(), 0) << host->errors();
}

TEST_P(QtHostOnWaylandTest, AMenuOfTheViewComesAndGoes) {
    ASSERT_TRUE(startHost(Fixture::Feature)) << host->errors();
    ASSERT_TRUE(clickTimelineAt(0));
    // The last of the controls is a light glyph on the bar: the button of the film's chapters.
    desktop.xdotool({"mousemove", to_string(picture.x + picture.width / 2), to_string(picture.y + pixels(20))});
    DWPixelRect button{picture.right() - pixels(4), lastTrack.y, 1, 1};
    const auto withoutMenu = desktop.screenshot();
    while (button.x > lastTrack.right() && !isNeutral(withoutMenu->pixels().row(button.y)[button.x], 200, 255))
        --button.x;
    button.x -= pixels(8);

    // Its menu shows a picture of each chapter, wherever it opens.
    const auto changedPixels = [&] {
        const auto screen = desktop.screenshot();
        const DWPixelRect around =
            DWPixelRect{button.x - pixels(250), button.y - pixels(150), pixels(500), pixels(300)}.intersection(
                screen->pixels().bounds());
        int count = 0;
        for (int y = around.y; y < around.bottom(); ++y)
            for (int x = around.x; x < around.right(); ++x)
                count += isCloseTo(screen->colorAt(x, y), withoutMenu->colorAt(x, y), 0.1) ? 0 : 1;
        return count;
    };
    const int menuSize = pixels(100) * pixels(60);
    desktop.xdotool({"mousemove", to_string(button.x), to_string(button.y), "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return changedPixels() > menuSize; })) << button.description();
    // The first chapter, where the film already is.
    desktop.xdotool({"key", "Down", "Return"});
    EXPECT_TRUE(waitUntil([&] { return changedPixels() < menuSize / 4; })) << changedPixels();

    desktop.pressKey("space");
    EXPECT_TRUE(pictureMovesOn());
    EXPECT_EQ(host->exitStatus(), std::nullopt) << host->errors();
}

/// Qt brings up a top-level that nobody sized at no more than two thirds of its screen, which the output at twice the
/// scale (900 by 560 points) is too small for.
class QtWidgetOnWaylandTest : public QtHostOnWaylandTest {};

TEST_P(QtWidgetOnWaylandTest, AQtWidgetInALayoutBringsItsWindowUpAtTheWindowsSizeWithItsPicture) {
    for (const auto& options : layoutHostCases) {
        SCOPED_TRACE(options.empty() ? "titled" : options.front());
        std::vector<std::string> program{buildPath("tests/telbrin-layout-host")};
        program.insert(program.end(), options.begin(), options.end());
        ASSERT_TRUE(startHost(Fixture::LongMovie, program)) << host->errors();
        EXPECT_NEAR(picture.width, pixels(640), pixels(4)) << picture.description();
        // The top-level's frame, which the toolkit draws around its content on Wayland, lies outside the picture.
        EXPECT_GE(windowEdge(picture.right() - 1, picture.y + picture.height / 2, 1, 0), picture.right());
        EXPECT_GE(windowEdge(picture.right() - pixels(8), picture.bottom() - 1, 0, 1), picture.bottom());
        host->stop(SIGTERM);
        EXPECT_TRUE(waitUntil([&] { return shownFrame() < 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, QtHostOnWaylandTest, testing::Values(1, 2));
INSTANTIATE_TEST_SUITE_P(Scales, QtWidgetOnWaylandTest, testing::Values(1));

TEST_F(HostTest, ThePlayerOutlivesTheSoundServerAndTheBuses) {
    PrivateBuses& buses = usePrivateBuses();
    PrivateSoundServer soundServer;
    start({"telbrin-player", "--play"});
    {
        const SoundRecorder speakers;
        ASSERT_TRUE(waitUntil([&] { return speakers.peak() > 0.3; }));
    }

    soundServer.kill();
    EXPECT_TRUE(pictureMovesOn());
    buses.session->stop(SIGKILL);
    buses.system->stop(SIGKILL);
    EXPECT_TRUE(pictureMovesOn());

    desktop.pressKey("space");
    closeWindow();
    EXPECT_EQ(host->waitForExit(), 0) << host->errors();
}

} // namespace
