#include "support/media/MediaFixtures.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <regex>

#include <unistd.h>

namespace {

class NowPlayingOnDesktop : public testing::Test {
protected:
    NowPlayingOnDesktop() { usePrivateBuses(); }

    static std::string playerctl(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "playerctl");
        const std::string output = runProgram(arguments).output;
        return output.substr(0, output.find('\n'));
    }

    static testing::AssertionResult comesToRead(const std::string& format, const std::string& expected) {
        std::string text;
        if (waitUntil([&] { return (text = playerctl({"metadata", "--format", format})) == expected; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "It reads: " << text;
    }

    /// Calls a method of the properties of the one player on the bus, and answers what dbus-send printed.
    static ProgramResult callProperties(const char* method, const char* interface, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"dbus-send", "--print-reply", "--dest=org.mpris.MediaPlayer2." + playerctl({"--list-all"}),
                          "/org/mpris/MediaPlayer2", std::string("org.freedesktop.DBus.Properties.") + method,
                          std::string("string:") + interface});
        return runProgram(arguments);
    }

    /// A property of the one player on the bus, as dbus-send prints it.
    static std::string property(const char* interface, const char* name) {
        const std::string reply = callProperties("Get", interface, {std::string("string:") + name}).output;
        const auto start = reply.find("variant");
        return start == std::string::npos ? reply : reply.substr(reply.find_first_not_of(' ', start + 7));
    }

    /// The volumes of this process's streams on the sound server, as pactl tells them.
    static std::vector<double> streamVolumes(PrivateSoundServer& server) {
        constexpr double fullVolume = 65536;
        const std::string streams = server.control({"list", "sink-inputs"});
        const std::regex volume(R"(Volume: front-left: (\d+))"), process(R"re(application.process.id = "(\d+)")re");
        std::vector<double> volumes;
        for (std::size_t start = 0; (start = streams.find("Sink Input #", start)) != std::string::npos; ++start) {
            const std::string stream = streams.substr(start, streams.find("Sink Input #", start + 1) - start);
            std::smatch found, owner;
            if (std::regex_search(stream, found, volume) && std::regex_search(stream, owner, process) &&
                owner[1] == std::to_string(getpid()))
                volumes.push_back(std::pow(std::stod(found[1]) / fullVolume, 3));
        }
        return volumes;
    }

    template <class View>
    static std::shared_ptr<View> open(Fixture fixture) {
        const auto view = PNMake<View>();
        view->setPlayerController(PNMake<TLPlayerController>(PNMake<TLPlayer>(fixtureURL(fixture))));
        view->playerController()->setLooping(true);
        EXPECT_TRUE(waitUntil([&] { return view->playerController()->canSeek(); }));
        return view;
    }
};

TEST_F(NowPlayingOnDesktop, TheExamplePlayerIsReadAndDrivenFromTheMomentItShows) {
    usePrivateDisplay();
    const ChildProcess player({buildPath("bin/telbrin-player"), fixturePath(Fixture::Feature)});
    ASSERT_TRUE(comesToRead("{{status}} {{title}} {{artist}} {{duration(mpris:length)}} {{position}}",
                            "Paused Test Film Telbrin 0:12 0"));

    const std::pair<std::vector<std::string>, std::string> steps[] = {
        {{"next"}, "4000000"},          {{"next"}, "8000000"},
        {{"previous"}, "4000000"},      {{"position", "2.5"}, "2500000"},
        {{"position", "2-"}, "500000"},
    };
    for (const auto& [command, position] : steps) {
        playerctl(command);
        EXPECT_TRUE(comesToRead("{{position}}", position)) << command.back();
    }

    playerctl({"play"});
    EXPECT_TRUE(comesToRead("{{status}}", "Playing"));
    EXPECT_TRUE(waitUntil([&] { return std::stod(playerctl({"position"})) > 1.5; }));
    playerctl({"pause"});
    EXPECT_TRUE(comesToRead("{{status}}", "Paused"));
}

TEST_F(NowPlayingOnDesktop, TheViewThatStartedLastHoldsTheSlot) {
    const auto film = open<TLPlayerView>(Fixture::Feature);
    auto tone = open<TLAudioView>(Fixture::AudioOnly);
    EXPECT_EQ(playerctl({"--list-all"}), "");

    film->playerController()->play();
    ASSERT_TRUE(comesToRead("{{status}} {{title}}", "Playing Test Film"));
    const ChildProcess widget({"playerctl", "--follow", "metadata", "--format", "{{status}} {{title}}"});
    const auto widgetShows = [&](const char* text) {
        return waitUntil([&] { return widget.output().ends_with(text); });
    };
    EXPECT_TRUE(widgetShows("Playing Test Film\n"));

    tone->playerController()->play();
    EXPECT_TRUE(widgetShows("Playing Test Tone\n"));
    playerctl({"play-pause"});
    EXPECT_TRUE(widgetShows("Paused Test Tone\n"));
    EXPECT_TRUE(film->playerController()->isPlaying());

    tone.reset();
    EXPECT_TRUE(waitUntil([&] { return playerctl({"--list-all"}).empty(); }));
    film->keyrailControlsViewWillAppear();
    EXPECT_TRUE(comesToRead("{{title}}", "Test Film"));
    film->setUpdatesNowPlayingInfoCenter(false);
    EXPECT_TRUE(waitUntil([&] { return playerctl({"--list-all"}).empty(); }));
}

TEST_F(NowPlayingOnDesktop, TheVolumeIsThatOfTheProcesssSoundOnTheServer) {
    PrivateSoundServer server;
    TestDesktop desktop;
    const auto view = open<TLPlayerView>(Fixture::Feature);
    view->setCanHideControls(false);
    const auto window = desktop.showWindow(view);
    view->playerController()->play();
    ASSERT_TRUE(comesToRead("{{status}}", "Playing"));
    const auto isNear = [](double volume, double expected) { return std::fabs(volume - expected) < 0.005; };
    // Every stream of the process, and what the desktop reads.
    const auto volumeReads = [&](double expected) {
        return waitUntil([&] {
            const std::vector<double> volumes = streamVolumes(server);
            return !volumes.empty() &&
                   std::ranges::all_of(volumes, [&](double volume) { return isNear(volume, expected); }) &&
                   isNear(std::stod("0" + playerctl({"volume"})), expected);
        });
    };
    EXPECT_TRUE(volumeReads(1));

    const ChildProcess widget({"playerctl", "--follow", "volume"});
    const auto widgetShows = [&](const char* text) {
        return waitUntil([&] { return widget.output().ends_with(text); });
    };
    playerctl({"volume", "0.4"});
    EXPECT_TRUE(volumeReads(0.4));
    EXPECT_TRUE(widgetShows("0.400000\n")) << widget.output();

    desktop.click(shownView(*view, "mute/unmute"));
    EXPECT_TRUE(volumeReads(0));
    EXPECT_TRUE(widgetShows("0.000000\n")) << widget.output();
    // The view's own volume comes back, and the desktop's with it.
    desktop.click(shownView(*view, "mute/unmute"));
    EXPECT_TRUE(volumeReads(0.4));
    EXPECT_TRUE(widgetShows("0.400000\n")) << widget.output();

    // A stream that starts later plays at the desktop's volume too.
    const auto tone = open<TLAudioView>(Fixture::AudioOnly);
    tone->playerController()->play();
    EXPECT_TRUE(waitUntil([&] { return streamVolumes(server).size() == 2; }));
    EXPECT_TRUE(volumeReads(0.4));

    // Out of range, it goes as far as it can.
    playerctl({"volume", "0.2"});
    EXPECT_TRUE(volumeReads(0.2));
    playerctl({"volume", "3"});
    EXPECT_TRUE(volumeReads(1));
    const auto setVolume = [](const std::string& value) {
        return callProperties("Set", "org.mpris.MediaPlayer2.Player", {"string:Volume", "variant:" + value}).status;
    };
    EXPECT_EQ(setVolume("double:-1"), 0);
    EXPECT_TRUE(volumeReads(0));
    EXPECT_NE(setVolume("string:loud"), 0);
    EXPECT_EQ(view->playerController()->volume(), 1);
}

TEST_F(NowPlayingOnDesktop, APlayerIsKnownByTheNamesThatItsHostGave) {
    TestDesktop desktop;
    const ChildProcess host({buildPath("bin/telbrin-qt-host"), fixturePath(Fixture::Feature)});
    std::string window = desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(host.id())});
    window = window.substr(0, window.find('\n'));
    // The controls then lie in a black band at the bottom, with the play button at the left.
    desktop.xdotool({"windowactivate", "--sync", window});
    desktop.xdotool({"windowsize", "--sync", window, "900", "700"});
    ASSERT_TRUE(waitUntil([&] {
        desktop.xdotool({"mousemove", "--window", window, "40", "645", "click", "1"});
        return waitUntil([&] { return !playerctl({"--list-all"}).empty(); }, 2);
    })) << host.errors();
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "Identity"), "string \"Telbrin Qt Host\"\n");
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "DesktopEntry"), "string \"org.telbrin.QtHost\"\n");

    const ChildProcess player({buildPath("bin/telbrin-player"), fixturePath(Fixture::Feature)});
    ASSERT_TRUE(waitUntil([&] { return playerctl({"--list-all"}).starts_with("telbrin-player"); }));
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "Identity"), "string \"telbrin-player\"\n");
}

} // namespace
