#include "support/media/MediaFixtures.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gmock/gmock.h>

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

} // namespace
