/*
 * Checks what media players tell and accept over MPRIS, by running playerctl, dbus-send, busctl
 * and dbus-monitor on private buses and comparing their answers with the views and the sound
 * server's streams. Some tests start the example programs as child processes, others open views in
 * the test process itself. The helpers address the first player that playerctl lists, so a test
 * with two players on the bus has to mind their order. Changes reach the bus and the sound server
 * with a delay, so most checks poll until the expected value appears.
 */
#include "platform/toolkit/controls/PNSlider.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/controls/widgets/TLVolumeButton.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include <unistd.h>

namespace {

class NowPlayingOnDesktop : public testing::Test {
protected:
    // The constructor runs before the test body, so the players and tools started there come after
    // the buses are set up.
    NowPlayingOnDesktop() { usePrivateBuses(); }

    static std::string playerctl(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "playerctl");
        const std::string output = runProgram(arguments).output;
        // Keeps the first line only: with several players, "--list-all" gives the first one, and
        // with no output the result is empty.
        return output.substr(0, output.find('\n'));
    }

    static testing::AssertionResult comesToRead(const std::string& format, const std::string& expected) {
        std::string text;
        // The text is assigned inside the condition, so a failure reports what was read last.
        if (waitUntil([&] { return (text = playerctl({"metadata", "--format", format})) == expected; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "It reads: " << text;
    }

    /// Calls a method of the properties of the one player on the bus, and answers what dbus-send printed.
    static ProgramResult callProperties(const char* method, const char* interface, std::vector<std::string> arguments) {
        // Everything is put in front of the caller's arguments, which makes the interface the
        // first argument of the D-Bus method. "Get" with "string:Identity" thus receives the
        // interface and then the property name. The player's name is looked up anew for each call.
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
        // Skips the 7 letters of "variant" and the spaces after it, but keeps the final newline: a
        // reply ending in variant string "Telbrin Player" gives string "Telbrin Player" and a
        // newline. A reply without a variant is returned whole, so that a failed comparison shows
        // it.
        return start == std::string::npos ? reply : reply.substr(reply.find_first_not_of(' ', start + 7));
    }

    /// The volumes of a process's streams on the sound server, as pactl tells them.
    static std::vector<double> streamVolumes(PrivateSoundServer& server, int process = getpid()) {
        // The sound server's scale is cubic, so the share of full volume is cubed to get the
        // linear volume that the players use: 32768 / 65536 is 0.5, which gives 0.125.
        constexpr double fullVolume = 65536;
        const std::string streams = server.control({"list", "sink-inputs"});
        // The second pattern needs the delimiter "re", because it contains a parenthesis followed
        // by a quote, which would end a plain raw string.
        const std::regex volume(R"(Volume: front-left: (\d+))"), owner(R"re(application.process.id = "(\d+)")re");
        std::vector<double> volumes;
        // Each round cuts out the text from one heading to the next. Stepping start on by one
        // keeps the search from finding the same heading again, and for the last stream the
        // missing next heading makes the length run to the end of the text.
        for (std::size_t start = 0; (start = streams.find("Sink Input #", start)) != std::string::npos; ++start) {
            const std::string stream = streams.substr(start, streams.find("Sink Input #", start + 1) - start);
            std::smatch found, ownedBy;
            if (std::regex_search(stream, found, volume) && std::regex_search(stream, ownedBy, owner) &&
                ownedBy[1] == std::to_string(process))
                volumes.push_back(std::pow(std::stod(found[1]) / fullVolume, 3));
        }
        return volumes;
    }

    /// Expects the desktop entry that the one player on the bus names to be installed, under the name that it gives
    /// itself, with an installed icon, and to open the program with a file or address. The build tree is laid out as
    /// an installed prefix is: the programs in bin, the entries and icons in share.
    static void expectInstalledDesktopEntry(const std::string& program) {
        const std::string name = quoted(property("org.mpris.MediaPlayer2", "DesktopEntry"));
        const std::string path = buildPath("share/applications/" + name + ".desktop");
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(!name.empty() && std::filesystem::is_regular_file(path)) << path;
        const std::string entry = readFile(path);
        EXPECT_THAT(entry,
                    testing::HasSubstr("\nName=" + quoted(property("org.mpris.MediaPlayer2", "Identity")) + "\n"));
        // The newlines on both sides make this match a whole line, as with the name above, where
        // they also keep "GenericName=" from passing for "Name=".
        EXPECT_THAT(entry, testing::HasSubstr("\nExec=" + program + " %u\n"));
        EXPECT_TRUE(std::filesystem::is_regular_file(buildPath("bin/" + program)));
        std::smatch icon;
        ASSERT_TRUE(std::regex_search(entry, icon, std::regex("\nIcon=(.+)\n"))) << entry;
        EXPECT_THAT(readFile(buildPath("share/icons/hicolor/scalable/apps/" + icon[1].str() + ".svg")),
                    testing::StartsWith("<svg "));
    }

    /// The text of a string that dbus-send printed.
    static std::string quoted(const std::string& printed) {
        std::smatch found;
        // The whole text must match, including the final newline, so any other type of value or an
        // error reply gives an empty string.
        return std::regex_match(printed, found, std::regex("string \"(.*)\"\n")) ? found[1].str() : "";
    }

    template <class View>
    static std::shared_ptr<View> open(Fixture fixture) {
        const auto view = PNMake<View>();
        view->setPlayerController(PNMake<TLPlayerController>(PNMake<TLPlayer>(fixtureURL(fixture))));
        // Looping keeps a short fixture from reaching its end while a test is still waiting for
        // something.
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

    // Positions are in microseconds, and each step starts where the one before ended: "2-" goes
    // back 2 seconds from 2.5 and so reads 500000.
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
    // Playing starts from the 0.5 seconds left by the last step, so passing 1.5 shows that the
    // position really advances.
    EXPECT_TRUE(waitUntil([&] { return std::stod(playerctl({"position"})) > 1.5; }));
    playerctl({"pause"});
    EXPECT_TRUE(comesToRead("{{status}}", "Paused"));
}

TEST_F(NowPlayingOnDesktop, TheExamplePlayerAnswersAsMPRISClientsExpect) {
    // Set up before the player starts, so that the player's streams can go to this server; locals
    // are destroyed in reverse, so the player goes first.
    PrivateSoundServer server;
    TestDesktop desktop;
    const ChildProcess player({buildPath("bin/telbrin-player"), fixturePath(Fixture::Feature)});
    ASSERT_TRUE(comesToRead("{{status}} {{position}}", "Paused 0"));
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "DesktopEntry"), "string \"telbrin-player\"\n");
    expectInstalledDesktopEntry("telbrin-player");
    EXPECT_THAT(callProperties("GetAll", "org.mpris.MediaPlayer2", {}).output, testing::HasSubstr("DesktopEntry"));
    // The desktop counts the position on by itself, and is told of no change.
    const std::string introspection =
        runProgram({"busctl", "--user", "introspect", "org.mpris.MediaPlayer2." + playerctl({"--list-all"}),
                    "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player"})
            .output;
    // The last column of busctl holds the flags, and a lone "-" there means that the property does
    // not declare a change signal.
    EXPECT_TRUE(std::regex_search(introspection, std::regex(R"(\.Position +property +x +[0-9]+ +-\n)")))
        << introspection;
    // It names no address schemes, so it opens none, and says so.
    EXPECT_TRUE(std::regex_search(introspection, std::regex(R"(\.OpenUri +method +s +- +-\n)"))) << introspection;
    const ProgramResult opening =
        runProgram({"dbus-send", "--print-reply", "--dest=org.mpris.MediaPlayer2." + playerctl({"--list-all"}),
                    "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.OpenUri",
                    "string:" + fixtureURL(Fixture::AudioOnly).absoluteString()});
    EXPECT_NE(opening.status, 0);
    EXPECT_THAT(opening.errors,
                testing::HasSubstr("org.freedesktop.DBus.Error.NotSupported: This player opens no addresses"));
    EXPECT_TRUE(comesToRead("{{status}} {{title}}", "Paused Test Film"));

    const ChildProcess monitor({"dbus-monitor", "interface='org.mpris.MediaPlayer2.Player',member='Seeked'"});
    // The monitor's first output shows that it is running; a jump made before that could be
    // missed.
    ASSERT_TRUE(waitUntil([&] { return !monitor.output().empty(); }));
    // Reads the monitor's whole output anew each time, so the list holds every jump announced
    // since the monitor started, in order.
    const auto seeks = [&] {
        const std::string output = monitor.output();
        const std::regex seeked(R"(member=Seeked\n\s*int64 (-?\d+))");
        std::vector<long long> positions;
        for (auto found = std::sregex_iterator(output.begin(), output.end(), seeked); found != std::sregex_iterator();
             ++found)
            positions.push_back(std::stoll((*found)[1]));
        return positions;
    };
    // A jump is announced, and playing and pausing are none.
    playerctl({"play"});
    EXPECT_TRUE(comesToRead("{{status}}", "Playing"));
    EXPECT_TRUE(waitUntil([&] { return std::stod(playerctl({"position"})) > 1; }));
    playerctl({"pause"});
    EXPECT_TRUE(comesToRead("{{status}}", "Paused"));
    playerctl({"position", "2.5"});
    EXPECT_TRUE(waitUntil([&] { return !seeks().empty(); }));
    // Exactly one entry is allowed, so a signal sent for the play or the pause before it would
    // fail here.
    EXPECT_THAT(seeks(), testing::ElementsAre(2'500'000));

    // A position outside the track, or for another track, changes nothing.
    std::string track = playerctl({"metadata", "mpris:trackid"});
    // playerctl prints the track's path in single quotes, which are not part of an object path.
    std::erase(track, '\'');
    const long long length = std::stoll(playerctl({"metadata", "mpris:length"}));
    const auto setPosition = [&](const std::string& trackID, long long position) {
        return runProgram({"dbus-send", "--print-reply", "--dest=org.mpris.MediaPlayer2." + playerctl({"--list-all"}),
                           "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.SetPosition", "objpath:" + trackID,
                           "int64:" + std::to_string(position)})
            .status;
    };
    // The positions lie just outside and far outside both ends: 1 microsecond and 1 second before
    // the start, 1 millisecond and 1 minute past the end. The call still succeeds, because such a
    // request is ignored rather than refused.
    for (const long long position : {-1'000'000LL, -1LL, length + 1000, length + 60'000'000})
        EXPECT_EQ(setPosition(track, position), 0) << position;
    EXPECT_EQ(setPosition("/org/telbrin/track/elsewhere", 3'000'000), 0);
    // The one valid request comes last. Once its signal has arrived, signals from the ignored
    // requests would stand before it in the list, so no fixed wait is needed to show that there
    // were none.
    EXPECT_EQ(setPosition(track, 4'000'000), 0);
    EXPECT_TRUE(waitUntil([&] { return seeks().size() >= 2; }));
    EXPECT_THAT(seeks(), testing::ElementsAre(2'500'000, 4'000'000));
    EXPECT_TRUE(comesToRead("{{status}} {{position}}", "Paused 4000000"));

    // The desktop's volume is the view's: it reads back, it is heard, and the view's keys go on from it.
    playerctl({"play"});
    ASSERT_TRUE(comesToRead("{{status}}", "Playing"));
    std::string window = desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(player.id())});
    // The search can print several windows, one to a line, and the first is taken. It has to be
    // active for the key presses below to reach it.
    desktop.xdotool({"windowactivate", "--sync", window.substr(0, window.find('\n'))});
    const auto isNear = [](double volume, double expected) { return std::fabs(volume - expected) < 0.005; };
    std::string reads;
    const auto volumeReads = [&](double expected) {
        return waitUntil([&] {
            const std::vector<double> volumes = streamVolumes(server, player.id());
            reads = playerctl({"volume"});
            // The check for an empty list is needed because all_of holds for no streams at all.
            // The "0" in front lets std::stod read an empty answer as 0 instead of throwing, and
            // leaves "0.4" at 0.4.
            return !volumes.empty() &&
                   std::ranges::all_of(volumes, [&](double volume) { return isNear(volume, expected); }) &&
                   isNear(std::stod("0" + reads), expected);
        });
    };
    EXPECT_TRUE(volumeReads(1)) << reads;
    // Steps that begin with a digit are set through playerctl, the others are keys pressed in the
    // window. Each key goes on from the volume before it: Down takes 0.4 to 0.3, and Up takes 0.8
    // to 0.9.
    const std::pair<std::string, double> steps[] = {
        {"0.4", 0.4}, {"Down", 0.3}, {"alt+Down", 0}, {"0.8", 0.8}, {"Up", 0.9}, {"alt+Down", 0}, {"0.25", 0.25},
    };
    for (const auto& [step, volume] : steps) {
        if (std::isdigit(step.front()))
            playerctl({"volume", step});
        else
            desktop.pressKey(step);
        EXPECT_TRUE(volumeReads(volume)) << step << " reads " << reads;
    }

    // Finer than the player keeps it, and than playerctl shows.
    EXPECT_EQ(
        callProperties("Set", "org.mpris.MediaPlayer2.Player", {"string:Volume", "variant:double:0.123456789"}).status,
        0);
    std::string exactly;
    EXPECT_TRUE(waitUntil([&] {
        exactly = runProgram({"busctl", "--user", "--json=short", "get-property",
                              "org.mpris.MediaPlayer2." + playerctl({"--list-all"}), "/org/mpris/MediaPlayer2",
                              "org.mpris.MediaPlayer2.Player", "Volume"})
                      .output;
        const auto data = exactly.find("\"data\":");
        // The number starts after the 7 characters of "data": with its quotes and colon. It is
        // compared exactly, since a tolerance would hide rounding on the way.
        return data != std::string::npos && std::strtod(exactly.c_str() + data + 7, nullptr) == 0.123456789;
    })) << exactly;
    EXPECT_TRUE(volumeReads(0.123456789)) << reads;
}

TEST_F(NowPlayingOnDesktop, TheViewThatStartedLastHoldsTheSlot) {
    const auto film = open<TLPlayerView>(Fixture::Feature);
    auto tone = open<TLAudioView>(Fixture::AudioOnly);
    // Both views are open by now, but neither has played, so neither is on the bus.
    EXPECT_EQ(playerctl({"--list-all"}), "");

    film->playerController()->play();
    ASSERT_TRUE(comesToRead("{{status}} {{title}}", "Playing Test Film"));
    const ChildProcess widget({"playerctl", "--follow", "metadata", "--format", "{{status}} {{title}}"});
    const auto widgetShows = [&](const char* text) {
        // The output of a following playerctl keeps growing, so only its end tells the latest
        // state.
        return waitUntil([&] { return widget.output().ends_with(text); });
    };
    EXPECT_TRUE(widgetShows("Playing Test Film\n"));

    tone->playerController()->play();
    EXPECT_TRUE(widgetShows("Playing Test Tone\n"));
    playerctl({"play-pause"});
    EXPECT_TRUE(widgetShows("Paused Test Tone\n"));
    // The desktop's command paused the tone alone, and the film plays on without holding the slot.
    EXPECT_TRUE(film->playerController()->isPlaying());

    // Releasing the view empties the slot. The film does not take it back merely by still playing,
    // but only when its controls are told that they will appear.
    tone.reset();
    EXPECT_TRUE(waitUntil([&] { return playerctl({"--list-all"}).empty(); }));
    film->keyrailControlsViewWillAppear();
    EXPECT_TRUE(comesToRead("{{title}}", "Test Film"));
    film->setUpdatesNowPlayingInfoCenter(false);
    EXPECT_TRUE(waitUntil([&] { return playerctl({"--list-all"}).empty(); }));
}

TEST_F(NowPlayingOnDesktop, TheVolumeIsThatOfTheViewThatHoldsTheSlot) {
    PrivateSoundServer server;
    TestDesktop desktop;
    const auto view = open<TLPlayerView>(Fixture::Feature);
    // Keeps the controls showing, so that the volume button can be found and pointed at below.
    view->setCanHideControls(false);
    const auto window = desktop.showWindow(view);
    view->playerController()->play();
    ASSERT_TRUE(comesToRead("{{status}}", "Playing"));
    const auto isNear = [](double volume, double expected) { return std::fabs(volume - expected) < 0.005; };
    // The streams of the process, in the order in which they started, and what the desktop reads.
    const auto volumesRead = [&](std::vector<double> streams, double desktop) {
        return waitUntil([&] {
            const std::vector<double> volumes = streamVolumes(server);
            return volumes.size() == streams.size() &&
                   std::ranges::equal(volumes, streams, [&](double a, double b) { return isNear(a, b); }) &&
                   isNear(std::stod("0" + playerctl({"volume"})), desktop);
        });
    };
    EXPECT_TRUE(volumesRead({1}, 1));

    const ChildProcess widget({"playerctl", "--follow", "volume"});
    const auto widgetShows = [&](const char* text) {
        return waitUntil([&] { return widget.output().ends_with(text); });
    };
    playerctl({"volume", "0.4"});
    EXPECT_TRUE(volumesRead({0.4}, 0.4));
    EXPECT_TRUE(widgetShows("0.400000\n")) << widget.output();

    // The view's slider shows the desktop's volume, and the desktop reads what the slider is set to.
    const auto button = shownView<TLVolumeButton>(*view, "mute/unmute");
    ASSERT_TRUE(button);
    desktop.moveMouse(button);
    // The slider comes up when the pointer is over the button, and the drag has to wait until its
    // window is painted.
    ASSERT_TRUE(
        waitUntil([&] { return button->volumeSlider() && button->volumeSlider()->window()->paintedPixelCount() > 0; }));
    const auto slider = button->volumeSlider();
    EXPECT_NEAR(slider->doubleValue(), 0.4, 1e-6);
    desktop.drag(slider, Spot(slider).offsetBy(0, 12));
    ASSERT_TRUE(waitUntil([&] { return slider->doubleValue() > 0.45; })) << slider->doubleValue();
    // Where the drag ends depends on the slider's size, so the value is taken from the slider and
    // then expected everywhere else.
    const double chosen = slider->doubleValue();
    EXPECT_TRUE(volumesRead({chosen}, chosen));
    playerctl({"volume", "0.3"});
    EXPECT_TRUE(volumesRead({0.3}, 0.3));
    EXPECT_TRUE(waitUntil([&] { return std::fabs(slider->doubleValue() - 0.3) < 1e-6; })) << slider->doubleValue();

    // The view's mute is the desktop's too, and a volume that the desktop sets meanwhile is heard.
    desktop.click(button);
    EXPECT_TRUE(volumesRead({0}, 0));
    EXPECT_TRUE(widgetShows("0.000000\n")) << widget.output();
    // The second click ends the mute and brings back the 0.3 from before it.
    desktop.click(button);
    EXPECT_TRUE(volumesRead({0.3}, 0.3));
    desktop.click(button);
    // Setting a volume while muted ends the mute, so 0.6 is heard and not just stored for later.
    playerctl({"volume", "0.6"});
    EXPECT_TRUE(volumesRead({0.6}, 0.6));
    EXPECT_TRUE(widgetShows("0.600000\n")) << widget.output();
    view->playerController()->setMuted(true);
    EXPECT_TRUE(volumesRead({0}, 0));
    playerctl({"volume", "0.5"});
    EXPECT_TRUE(volumesRead({0.5}, 0.5));

    // A view that starts to play later brings its own volume, and the desktop's then changes only that one.
    const auto tone = open<TLAudioView>(Fixture::AudioOnly);
    tone->playerController()->setVolume(0.7);
    tone->playerController()->play();
    // The tone started last, so the desktop reads its 0.7, while the film's stream stays at 0.5.
    EXPECT_TRUE(volumesRead({0.5, 0.7}, 0.7));
    playerctl({"volume", "0.2"});
    EXPECT_TRUE(volumesRead({0.5, 0.2}, 0.2));

    // Out of range, it goes as far as it can.
    playerctl({"volume", "3"});
    EXPECT_TRUE(volumesRead({0.5, 1}, 1));
    const auto setVolume = [](const std::string& value) {
        return callProperties("Set", "org.mpris.MediaPlayer2.Player", {"string:Volume", "variant:" + value}).status;
    };
    EXPECT_EQ(setVolume("double:-1"), 0);
    EXPECT_TRUE(volumesRead({0.5, 0}, 0));
    // A value of the wrong type is refused with an error, unlike a number out of range, and leaves
    // the volume at the 0 set just before.
    EXPECT_NE(setVolume("string:loud"), 0);
    EXPECT_EQ(tone->playerController()->volume(), 0);
}

TEST_F(NowPlayingOnDesktop, APlayerIsKnownByTheNamesThatItsHostGave) {
    TestDesktop desktop;
    const ChildProcess host({buildPath("bin/telbrin-qt-host"), fixturePath(Fixture::Feature)});
    std::string window = desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(host.id())});
    window = window.substr(0, window.find('\n'));
    // The controls then lie in a black band at the bottom, with the play button at the left.
    desktop.xdotool({"windowactivate", "--sync", window});
    desktop.xdotool({"windowsize", "--sync", window, "900", "700"});
    // A click can come before the controls are ready, so it is repeated until a player is listed.
    // The inner wait gives each click 2 seconds to take effect, since clicking again at once could
    // pause what had just started.
    ASSERT_TRUE(waitUntil([&] {
        desktop.xdotool({"mousemove", "--window", window, "40", "645", "click", "1"});
        return waitUntil([&] { return !playerctl({"--list-all"}).empty(); }, 2);
    })) << host.errors();
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "Identity"), "string \"Telbrin Qt Host\"\n");
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "DesktopEntry"), "string \"org.telbrin.QtHost\"\n");
    expectInstalledDesktopEntry("telbrin-qt-host");

    const ChildProcess player({buildPath("bin/telbrin-player"), fixturePath(Fixture::Feature)});
    // The Qt host is still on the bus, and property asks the first player listed, so the new
    // player has to head the list before its identity is read.
    ASSERT_TRUE(waitUntil([&] { return playerctl({"--list-all"}).starts_with("telbrin-player"); }));
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "Identity"), "string \"Telbrin Player\"\n");
}

} // namespace
