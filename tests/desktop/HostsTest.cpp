// Whole programs on the shared library, watched from outside.

#include "platform/graphics/DWImage.h"
#include "support/media/MediaFixtures.h"
#include "support/media/SoundRecorder.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/TestDesktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace {

using std::to_string;

/// A program's window on the private display, in which a fixture is playing.
class HostTest : public testing::Test {
protected:
    void start(std::vector<std::string> arguments) {
        arguments.front() = buildPath("bin/" + arguments.front());
        arguments.push_back(fixturePath(Fixture::LongMovie));
        host = std::make_unique<ChildProcess>(arguments);
        std::istringstream(desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", to_string(host->id())})) >>
            id;
        ASSERT_TRUE(waitUntil([&] { return shownFrame() >= 0; })) << host->errors();
        desktop.xdotool({"windowactivate", "--sync", id});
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
