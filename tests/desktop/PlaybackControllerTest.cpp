/*
 * Drives a player through its controller and checks the outcome on the player's own time, on the
 * frame number of its picture and on the sound recorded at an output. A test opens a fixture,
 * which pairs a watched player with a new controller, then sends commands and waits for the player
 * to get there. Commands take effect some time after the call, so most checks poll with waitUntil
 * instead of reading once. Sound servers and recorders are set up before the media is opened.
 * Expected frames are times multiplied by 30, so 1.5 s is frame 45.
 */
#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "support/desktop/MockPowerServices.h"
#include "support/media/SoundRecorder.h"
#include "support/media/TestHTTPServer.h"
#include "support/media/WatchedPlayer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/routing/TLOutputContextController.h"
#include "telbrin/routing/TLOutputDeviceDiscoverySessionController.h"

#include <gmock/gmock.h>

#include <set>

namespace {

class PlaybackController : public testing::Test {
protected:
    // May be called again within a test: player, controller and observation are replaced, while
    // endCount keeps its total. A failed ASSERT_TRUE returns from this helper alone, so the test
    // body carries on, then without the end observation.
    void open(const PNURL& url) {
        media.emplace(url);
        controller = PNMake<TLPlayerController>(media->player);
        ASSERT_TRUE(media->waitUntilReady());
        _endObservation = PNNotificationCenter::defaultCenter().observe(
            TLPlayerControllerPlaybackDidEndNotification, controller.get(), [this](const auto&) { ++endCount; });
    }
    void open(Fixture fixture) { open(fixtureURL(fixture)); }

    [[nodiscard]] bool shows(int frame) {
        return waitUntil([&] { return media->frame() == frame && !controller->isSeeking(); });
    }

    // Lands on the time itself and not just on the right frame: the tolerance of 0.0001 s is far
    // below the 1/30 s that a frame lasts. The short run afterwards leaves time for work still
    // pending before the next command.
    void seek(double time) {
        controller->seekToTime(time);
        ASSERT_TRUE(waitUntil([&] { return std::abs(media->time() - time) < 1e-4 && !controller->isSeeking(); }));
        runFor(0.01);
    }

    // Leaves the key down, which lets a test hold 'k' while it taps other keys. Use tap for a full
    // stroke.
    void press(char32_t key) {
        controller->keyDown({.type = PNEventType::KeyDown, .charactersIgnoringModifiers = {key}});
    }
    void tap(char32_t key) {
        press(key);
        controller->keyUp({.type = PNEventType::KeyUp, .charactersIgnoringModifiers = {key}});
    }

    // Members are destroyed from the last to the first: the observation ends before the counter
    // that its callback writes to, and the controller is released before the player it was made
    // for.
    std::optional<WatchedPlayer> media;
    std::shared_ptr<TLPlayerController> controller;
    int endCount = 0;

private:
    PNObservation _endObservation;
};

// The peak is checked along with the pitch, so that near silence does not count as a tone. The
// margin of 20 Hz keeps the two tones of the fixtures, 440 and 880 Hz, well apart.
bool hears(const SoundRecorder& recorder, double frequency) {
    return waitUntil([&] { return recorder.peak() > 0.2 && std::abs(recorder.frequency() - frequency) < 20; });
}

} // namespace

TEST_F(PlaybackController, PlayingHoldsTheSleepInhibitors) {
    const MockPowerServices services;
    // Both inhibitors have to agree with the argument: with false, the sleep inhibitor must be
    // gone and the screen saver count must be zero.
    const auto areHeld = [&](bool held) {
        return waitUntil([&] {
            return services.listsInhibitor("SystemSleep") == held && (services.screenSaverInhibitorCount() > 0) == held;
        });
    };
    open(Fixture::Movie);
    // Without looping, the end of the film could stop playback and release the inhibitors before
    // the ending under test does.
    controller->setLooping(true);
    // Destroying the controller has to stay last, because the loop calls play() on it at the start
    // of each round.
    const std::function<void()> endings[] = {[&] { controller->pause(); }, [&] { services.announceSleep(true); },
                                             [&] { controller = nullptr; }};
    for (const auto& end : endings) {
        controller->play();
        EXPECT_TRUE(areHeld(true));
        end();
        EXPECT_TRUE(areHeld(false));
    }
}

TEST_F(PlaybackController, PlaysToTheEndRewindsAndLoops) {
    open(Fixture::Movie);
    seek(3.5);
    controller->play();
    ASSERT_TRUE(waitUntil([&] { return endCount == 1 && !controller->isPlaying() && controller->isAtMaxTime(); }));
    EXPECT_TRUE(shows(119));

    // Play at the end starts over: a frame below 100 can't be reached from frame 119 without a
    // rewind.
    controller->play();
    ASSERT_TRUE(waitUntil([&] { return controller->isPlaying() && media->frame() > 0 && media->frame() < 100; }));

    controller->setLooping(true);
    // The range is narrowed during playback. One end was counted before, so a total of 4 takes
    // three more, which shows that a looping pass also posts the notification while playback goes
    // on. The frames allowed are 1 s × 30 = 30 to 1.5 s × 30 = 45.
    controller->setMinTime(1);
    controller->setMaxTime(1.5);
    ASSERT_TRUE(waitUntil([&] { return endCount >= 4; }));
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_THAT(media->frame(), testing::AllOf(testing::Ge(30), testing::Le(45)));
}

// The last of a host's requests is the rate at which the player's own time moves, on a film and on sound alone.
TEST_F(PlaybackController, TheLastRateAskedForIsTheRateThatPlays) {
    // Each letter of a turn is one command. 'H' sets the rate on the player itself, behind the
    // controller's back, and the controller is expected to take it over.
    const std::map<char, std::function<void()>> commands = {{'p', [&] { controller->play(); }},
                                                            {'h', [&] { controller->setRate(0.5); }},
                                                            {'8', [&] { controller->setRate(8); }},
                                                            {'H', [&] { media->player->setRate(0.5); }}};
    struct Case {
        std::string_view turn;
        float rate;
        bool fromEnd = false;
    };
    const Case cases[] = {{"p8", 8}, {"ph", 0.5}, {"pH", 0.5}, {"8p", 1}, {"ph", 0.5, true}};
    // A 40 s tone with no picture, long enough for 8x: one measured second uses up about 8 s of
    // it.
    const std::string soundAlone =
        customFixture("tone-40.m4a", {"-f", "lavfi", "-i", "sine=f=440:r=48000:d=40", "-ac", "2", "-c:a", "aac"});
    for (const PNURL& url : {fixtureURL(Fixture::LongMovie), PNURL::fileURL(soundAlone)}) {
        open(url);
        const bool hasVideo = controller->hasEnabledVideo();
        const double end = controller->contentDuration();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.turn << (c.fromEnd ? " at the end" : "")
                                            << (hasVideo ? " of a film" : " of sound alone"));
            controller->pause();
            // The seek would land before the pause has reached the player, which then moves on from there a moment.
            ASSERT_TRUE(waitUntil([&] { return media->player->rate() == 0; }));
            seek(c.fromEnd ? end : 1);
            // The commands run back to back with no waiting between them, so a later one arrives
            // while the earlier one may still be taking effect.
            for (const char command : c.turn)
                commands.at(command)();
            const double start = c.fromEnd ? 0 : 1;
            // The rate is there at once, and the rewind from the end lands a moment later.
            const auto isUnderWay = [&] {
                // The upper bound matters for the case at the end: until the rewind has landed,
                // the time is still near the end and would pass the lower bound.
                return controller->rate() == c.rate && media->time() > start + 0.05 && media->time() < end - 1;
            };
            if (!waitUntil(isUnderWay, 5)) {
                ADD_FAILURE() << "at " << controller->rate() << "x, " << media->time() << " s";
                // Skips the measurement but goes on to the remaining cases, which an ASSERT would
                // cut off.
                continue;
            }
            const double time = media->time();
            const double uptime = PNClock::now();
            runFor(1);
            // Measured against the clock, since runFor(1) may take longer than a second. For "p8",
            // a speed of 7 gives 7 / 8 = 0.88 and passes, while a leftover rate of 1 gives 0.13.
            // For "ph", a leftover 1 gives 1 / 0.5 = 2 and fails too.
            const double speed = (media->time() - time) / (PNClock::now() - uptime);
            // Wide enough for a loaded machine, and far from the rates that were undone.
            EXPECT_THAT(speed / c.rate, testing::AllOf(testing::Gt(0.6), testing::Lt(1.4))) << speed << "x";
            EXPECT_EQ(controller->rate(), c.rate);
            EXPECT_EQ(media->player->rate(), hasVideo && c.rate >= 2 ? 0 : c.rate) << "fast film is moved by seeks";
        }
    }
}

TEST_F(PlaybackController, TheShuttleKeys) {
    open(Fixture::LongMovie);
    seek(10);
    // Starts from 10 s, which is frame 300: falling below 290 proves the way back, and passing 300
    // after 'l' proves that the direction has turned.
    tap('j');
    ASSERT_TRUE(waitUntil([&] { return media->frame() < 290; }));
    EXPECT_EQ(media->player->rate(), -1);
    tap('l');
    ASSERT_TRUE(waitUntil([&] { return media->frame() > 300; }));
    // Only pressed, and held down for the rest of the test. With 'k' down, 'l' and 'j' move by a
    // single frame: 5 s is frame 150, one 'l' gives 151, and two 'j' give 149.
    press('k');
    ASSERT_TRUE(waitUntil([&] { return media->player->rate() == 0; }));
    seek(5);
    tap('l');
    EXPECT_TRUE(shows(151));
    tap('j');
    tap('j');
    EXPECT_TRUE(shows(149));
}

TEST_F(PlaybackController, ScansBothWaysWithThePictureFollowing) {
    open(Fixture::LongMovie);
    for (const double rate : {2, -2, 5, -5, 10, -10, 30, -30, 60, -60}) {
        SCOPED_TRACE(rate);
        // Keeps the run short at low rates and inside the 20 s film at high ones. At 2x it starts
        // at 18 s and runs for about a second; at -60x it starts at 19 s, since 60 s would lie
        // outside the film.
        const double distance = std::fmin(std::abs(rate), 19);
        seek(rate > 0 ? 20 - distance : distance);
        std::vector<int> frames;
        // Begins after the seek, so that the list holds pictures of the scan. It ends with each
        // round, before the vector it fills.
        auto observation = media->item->observe("picture", [&] { frames.push_back(media->frame()); });
        controller->setRate(rate);
        ASSERT_TRUE(waitUntil([&] { return !controller->isPlaying(); }));
        EXPECT_TRUE(shows(rate > 0 ? 599 : 0));
        // Above 10x the scan is over in under a second, so a single picture is enough there.
        // Repeated frames pass the order check, but one step in the wrong direction fails it.
        EXPECT_GE(std::set(frames.begin(), frames.end()).size(), std::abs(rate) <= 10 ? 2 : 1);
        EXPECT_TRUE(rate > 0 ? std::ranges::is_sorted(frames) : std::ranges::is_sorted(frames, std::greater()))
            << testing::PrintToString(frames);
    }
}

TEST_F(PlaybackController, StepsStayWithinTrimmedEndTimes) {
    open(Fixture::Movie);
    controller->setMinTime(1);
    // 1.12 s × 30 = 33.6, so 33 is the last frame that starts inside the range, and further steps
    // stay on it. Going back, frame 30 at 1 s is the limit in the same way.
    controller->setMaxTime(1.12);
    seek(1);
    for (const int frame : {31, 32, 33, 33, 33}) {
        press(PNRightArrowFunctionKey);
        runFor(0.02);
        EXPECT_TRUE(shows(frame)) << media->frame();
    }
    for (const int frame : {32, 31, 30, 30}) {
        press(PNLeftArrowFunctionKey);
        runFor(0.02);
        EXPECT_TRUE(shows(frame)) << media->frame();
    }
}

TEST_F(PlaybackController, MovesByChapter) {
    open(Fixture::Feature);
    ASSERT_TRUE(
        waitUntil([&] { return controller->hasContentChapters() && controller->contentChapters()[2]->image(); }));
    EXPECT_EQ(PNValueForKey(controller->metadata(), "title"), "Test Film");
    EXPECT_TRUE(controller->hasTrimmableContent());
    EXPECT_EQ(controller->contentChapters()[1]->title(), "Two");
    EXPECT_EQ(frameNumber(*controller->contentChapters()[1]->image()->dwImage()), 120);

    // The chapters start at 4 s and 8 s. From the exact start of the last one, going back leads to
    // the chapter before it and not to the same start again.
    for (const int frame : {120, 240}) {
        controller->seekChapterForward();
        EXPECT_TRUE(shows(frame));
    }
    EXPECT_FALSE(controller->canSeekChapterForward());
    controller->seekChapterBackward();
    EXPECT_TRUE(shows(120));
}

TEST_F(PlaybackController, SwitchesSoundAndSubtitles) {
    const PrivateSoundServer server;
    const SoundRecorder speakers;
    open(Fixture::Feature);
    ASSERT_TRUE(waitUntil(
        [&] { return controller->hasAudioMediaSelectionOptions() && controller->hasLegibleMediaSelectionOptions(); }));
    // Keeps the tone going for as long as the recorder needs to recognise it.
    controller->setLooping(true);
    controller->play();
    EXPECT_TRUE(hears(speakers, 440));
    controller->setCurrentAudioMediaSelectionOption(controller->audioMediaSelectionOptions().at(1));
    EXPECT_TRUE(hears(speakers, 880));

    controller->pause();
    // Subtitles depend on the time, so the player is paused at a fixed spot where both languages
    // have a line.
    seek(2);
    const auto options = controller->legibleMediaSelectionOptions();
    for (const auto& [index, text] : {std::pair(3, "Bonjour"), {2, "Hello"}, {0, ""}}) {
        controller->setCurrentLegibleMediaSelectionOption(options.at(index));
        EXPECT_TRUE(waitUntil([&] { return media->item->subtitle() == text; })) << text;
        EXPECT_EQ(controller->currentLegibleMediaSelectionOption(), options.at(index));
    }
    SUCaptionAppearance::setDisplayType(SUCaptionAppearanceDisplayType::Automatic);
}

TEST_F(PlaybackController, SkipsBackAndReturnsToLive) {
    TestHTTPServer server;
    open(server.serveLive(Fixture::HLSLong, 24));
    ASSERT_TRUE(waitUntil([&] { return controller->hasSeekableLiveStreamingContent(); }));
    controller->play();
    // Taken as the live position right after play, and the reference for the later checks: the
    // skip has to land well before it, and the return has to go beyond it.
    const double liveTime = media->time();
    ASSERT_GT(liveTime, 35);
    ASSERT_TRUE(waitUntil([&] { return media->time() > liveTime + 0.2; }));

    controller->skipBackwardThirtySeconds();
    ASSERT_TRUE(waitUntil([&] { return media->time() < liveTime - 15 && !controller->isSeeking(); }));
    const double earlierTime = media->time();
    EXPECT_TRUE(waitUntil([&] { return media->time() > earlierTime + 0.2; }));

    server.advanceLive(2);
    // The start of the range moves once the player has taken in the new playlist. Going to the end
    // before that would lead to the old live edge, short of the 3 s gain asked for below.
    ASSERT_TRUE(waitUntil([&] { return controller->minTime() >= 4; }));
    controller->gotoEndOfSeekableRanges();
    ASSERT_TRUE(waitUntil([&] { return media->time() > liveTime + 3 && !controller->isSeeking(); }));
    const int frame = media->frame();
    server.advanceLive(2);
    EXPECT_TRUE(waitUntil([&] { return media->frame() != frame; }));
    EXPECT_TRUE(controller->isPlaying());
}

TEST_F(PlaybackController, MovesTheSoundToASecondOutputAndFallsBack) {
    PrivateSoundServer server;
    const SoundRecorder speakers;
    const auto discovery = PNMake<TLOutputDeviceDiscoverySessionController>();
    open(Fixture::LongMovie);
    controller->setLooping(true);
    controller->play();
    ASSERT_TRUE(hears(speakers, 440));
    EXPECT_FALSE(discovery->isExternalOutputDeviceAvailable());
    // Set up after the sound is heard, so that the change of status at the start is not reported.
    // From here on, neither the move to the other output nor the fallback may interrupt playback.
    auto observation = media->player->observe("timeControlStatus", [] { ADD_FAILURE() << "playback stopped"; });

    const int module = server.addOutput("kitchen", "Kitchen");
    ASSERT_TRUE(waitUntil([&] { return discovery->isExternalOutputDeviceAvailable(); }));
    const auto device = discovery->availableOutputDevices().devices.at(0);
    const auto output = controller->outputContextController();
    {
        const SoundRecorder kitchen("kitchen");
        ASSERT_TRUE(output->setOutputDevice(device, TLOutputDeviceFeaturePlayback));
        EXPECT_TRUE(hears(kitchen, 440));
        // The sound has to leave the first output, and not just be copied to the second.
        EXPECT_TRUE(waitUntil([&] { return speakers.peak() < 0.01; }));
        EXPECT_EQ(controller->externalPlaybackBeamcastDeviceLocalizedName(), "Kitchen");
    }

    server.unplug(module);
    EXPECT_TRUE(hears(speakers, 440));
    EXPECT_TRUE(waitUntil(
        [&] { return !output->isExternalOutputDevicePicked() && !discovery->isExternalOutputDeviceAvailable(); }));
    // The device object outlives the output it stood for, and choosing it now must be refused.
    EXPECT_FALSE(output->setOutputDevice(device, TLOutputDeviceFeaturePlayback));
}

TEST_F(PlaybackController, MakesPreviewsOfTheTrimmedRangeForTheStrip) {
    open(PNURL::fileURL(copyOfFixture(Fixture::Movie)));
    TLThumbnails thumbnails;
    controller->generateKeyrailThumbnailsForTimes({2}, 0, {160, 90}, [&](const TLThumbnails& some, bool) {
        // Appends, so that previews delivered over several calls are all kept.
        thumbnails.insert(thumbnails.end(), some.begin(), some.end());
    });
    ASSERT_TRUE(waitUntil([&] { return !thumbnails.empty(); }));
    EXPECT_EQ(frameNumber(*thumbnails[0]->image()->dwImage()), 60);

    open(Fixture::Staircase);
    controller->setMinTime(2);
    std::vector<float> peaks;
    controller->generateKeyrailAudioAmplitudeSamples(20, [&](const std::vector<float>& samples) { peaks = samples; });
    ASSERT_TRUE(waitUntil([&] { return !peaks.empty(); }));
    // Index 4 lies in the first half of the 20 samples and index 15 in the second, so the two
    // levels show that the samples run in order from the trimmed start.
    EXPECT_NEAR(peaks.at(4), 0.6, 0.02);
    EXPECT_NEAR(peaks.at(15), 0.8, 0.02);
}
