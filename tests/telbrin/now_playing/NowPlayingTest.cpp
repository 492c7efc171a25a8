/*
 * Checks what a player tells the desktop and how it obeys the commands that come back. A publisher
 * follows a TLPlayerController and writes its state to YNYonder::localOrigin(), which the whole
 * process shares; the tests read that state and send commands through the same object. Several
 * publishers may exist, but one at a time owns the origin, and it takes it over by playing or by
 * an explicit claim. State is published later, hence the settle() between a change and its check,
 * while the volume can be read at once.
 */
#include "platform/graphics/DWImage.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNQueue.h"
#include "support/media/MediaFixtures.h"
#include "support/media/TestHTTPServer.h"
#include "support/media/WatchedPlayer.h"
#include "support/playback/ScriptedPlaybackTest.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/now_playing/TLNowPlayingInfoController.h"

namespace {

using enum YNCommand;
using enum YNCommandStatus;

// Only attaches the publisher; it owns nothing until its player plays or it makes a claim.
std::shared_ptr<TLNowPlayingInfoController> publisherOf(std::shared_ptr<TLPlayerController> controller) {
    auto publisher = PNMake<TLNowPlayingInfoController>();
    publisher->setPlayerController(std::move(controller));
    return publisher;
}

class NowPlaying : public ScriptedPlaybackTest {
protected:
    void publish(const MediaScript& script) {
        load(script);
        publisher = publisherOf(controller);
        // Claims without playing, so a test starts out published but paused.
        publisher->becomeNowPlayingApp();
        settle();
    }

    YNCommandStatus send(YNCommand command, const YNCommandOptions& options = {}) {
        // The status is the immediate answer; what the command changes is published only once the
        // queue has settled.
        const auto status = yonder.sendCommand(command, options);
        settle();
        return status;
    }

    YNYonder& yonder = YNYonder::localOrigin();
    std::shared_ptr<TLNowPlayingInfoController> publisher;
};

TEST_F(NowPlaying, TimesCountFromTheStartOfATrimBothWays) {
    publish(MediaScript::audioOnly());
    EXPECT_EQ(yonder.nowPlayingInfo()->mediaType, YNMediaType::Audio);
    EXPECT_FALSE(yonder.nowPlayingInfo()->title);
    EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Paused);

    // New end times are published with the next change that is, here the seek.
    controller->setMinTime(10);
    controller->setMaxTime(40);
    settle();
    EXPECT_EQ(yonder.nowPlayingInfo()->duration, 60);
    // The trim runs from 10 to 40, so position 5 means 10 + 5 = 15 in the player's own time, and
    // the duration becomes 30.
    EXPECT_EQ(send(SeekToPosition, {.playbackPosition = 5}), Success);
    EXPECT_EQ(yonder.nowPlayingInfo()->duration, 30);
    EXPECT_EQ(controller->currentTime(), 15);
    EXPECT_EQ(yonder.position(), 5);

    send(Play);
    clock.advance(2);
    EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Playing);
    // The 2 s played are added to the 5 of the seek.
    EXPECT_NEAR(yonder.position(), 7, 0.01);

    item().setStalled(true);
    clock.advance(5);
    // A stall must publish a standing time: 5 s go by and the position stays at 7, also just after
    // the stall ends.
    EXPECT_NEAR(yonder.position(), 7, 0.01);
    EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Paused);
    item().setStalled(false);
    settle();
    EXPECT_NEAR(yonder.position(), 7, 0.01);
    EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Playing);
}

TEST_F(NowPlaying, TheTimeStandsAndNothingPlaysUntilTheItemIsReady) {
    load({.isReady = false});
    // No claim is made here, so ownership can only come from play(), although the item is not
    // ready.
    publisher = publisherOf(controller);
    controller->play();
    settle();
    clock.advance(5);
    ASSERT_TRUE(publisher->ownsNowPlayingInfo());
    EXPECT_EQ(yonder.position(), 0);
    EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Paused);

    item().becomeReady();
    settle();
    clock.advance(2);
    // Counts from the moment the item became ready: 2, not the 7 since play() was called.
    EXPECT_NEAR(yonder.position(), 2, 0.01);
    EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Playing);
}

TEST(NowPlayingFromAServer, TheTimeStandsAndNothingPlaysWhileNothingHasComeThatCanPlay) {
    // Its index lies past the stall.
    const std::string film =
        readFile(customFixture("index-last.mp4", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy"}));
    TestHTTPServer server;
    // Two fifths of the film arrive and the index at its end does not, so nothing can be decoded.
    server.stall(film.size() * 2 / 5);
    WatchedPlayer watched(server.serve("/film", film));
    const auto controller = PNMake<TLPlayerController>(watched.player);
    const auto publisher = publisherOf(controller);
    controller->play();
    // Waits for both: the server has to be holding a request back, and the publisher has to own
    // the origin, or the checks would see a state from before the stall.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() > 0 && publisher->ownsNowPlayingInfo(); }));

    const YNYonder& yonder = YNYonder::localOrigin();
    const auto expectWaiting = [&] {
        EXPECT_EQ(watched.player->timeControlStatus(), TLPlayerTimeControlStatus::WaitingToPlayAtSpecifiedRate);
        EXPECT_EQ(watched.player->currentTime(), KNTime::zero());
        EXPECT_EQ(yonder.position(), 0);
        EXPECT_EQ(yonder.playbackState(), YNPlaybackState::Paused);
    };
    runFor(3);
    expectWaiting();
    // The stall ends in a network error in the end, and the position must not have moved by then
    // either.
    ASSERT_TRUE(waitUntil([&] { return watched.item->error() != nullptr; }));
    EXPECT_TRUE(TLIsMediaError(watched.item->error(), TLMediaErrorCode::NetworkFailed));
    EXPECT_EQ(yonder.position(), 0);
}

TEST_F(NowPlaying, CommandsActOrFail) {
    publish({.chapters = {scriptedChapter("One", 0, 30), scriptedChapter("Two", 30, 30)}});
    // The player stands in the first of two chapters, so there is a next one but no previous one.
    EXPECT_TRUE(yonder.supportedCommands().at(Next));
    EXPECT_FALSE(yonder.supportedCommands().at(Previous));

    // The steps run on one player in turn, so each starts from the time and rate the one before
    // has left. Next goes from 0 to 30 and then finds no third chapter; a skip of -5 leads from 30
    // to 25. A skip without an interval and a position of NaN fail and change nothing, whereas a
    // missing rate counts as 0 and succeeds. Scanning doubles the rate, and its end brings back 1.
    const struct {
        YNCommand command;
        YNCommandOptions options;
        YNCommandStatus status;
        double time;
        double rate;
    } steps[] = {
        {Previous, {}, Failed, 0, 0},
        {Next, {}, Success, 30, 0},
        {Next, {}, Failed, 30, 0},
        {SkipBackward, {.skipInterval = -5}, Success, 25, 0},
        {SkipForward, {}, Failed, 25, 0},
        {SeekToPosition, {.playbackPosition = PNNaN}, Failed, 25, 0},
        {YNCommand(7), {}, Success, 25, 0},
        {TogglePlayback, {}, Success, 25, 1},
        {BeginScanningForward, {}, Success, 25, 2},
        {EndScanningForward, {}, Success, 25, 1},
        {Stop, {}, Success, 25, 0},
        {ChangeRate, {.playbackRate = 1.5}, Success, 25, 1.5},
        {ChangeRate, {}, Success, 25, 0},
    };
    for (const auto& step : steps) {
        // The row's index, since the rows have no names.
        SCOPED_TRACE(&step - steps);
        EXPECT_EQ(send(step.command, step.options), step.status);
        EXPECT_NEAR(controller->currentTime(), step.time, 0.2);
        EXPECT_EQ(controller->rate(), step.rate);
    }
}

TEST_F(NowPlaying, AWaitingClaimSurvivesTheItemBecomingReadyButNotAPause) {
    load({.isReady = false});
    publisher = publisherOf(controller);
    // Made before the item is ready, so the claim has to wait and take effect afterwards.
    publisher->becomeNowPlayingApp();
    item().becomeReady();
    settle();
    EXPECT_TRUE(yonder.isCommandEnabled(Play));
    // Without chapters the command is not listed at all, unlike one that is listed as disabled.
    EXPECT_FALSE(yonder.supportedCommands().contains(Next));

    // A claim and a pause in one pass.
    const auto other = publisherOf(PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript{.duration = 90})));
    settle();
    other->playerController()->play();
    settle();
    ASSERT_TRUE(other->ownsNowPlayingInfo());
    controller->play();
    settle();
    ASSERT_TRUE(publisher->ownsNowPlayingInfo());
    // Nothing settles between the claim and the pause, so the pause withdraws the claim before it
    // is carried out and the first publisher stays the owner.
    other->becomeNowPlayingApp();
    other->playerController()->pause();
    settle();
    EXPECT_TRUE(publisher->ownsNowPlayingInfo());
    EXPECT_EQ(yonder.nowPlayingInfo()->duration, 60);
}

TEST_F(NowPlaying, OnlyTheOwnerAnswersAndOnlyTheOwnerClears) {
    publish({});
    send(Play);
    // The durations differ, 60 against 90, so the published one tells who owns the origin.
    const auto second = PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript{.duration = 90}));
    const auto secondPublisher = publisherOf(second);
    settle();
    EXPECT_EQ(yonder.nowPlayingInfo()->duration, 60);
    second->play();
    settle();
    EXPECT_EQ(yonder.nowPlayingInfo()->duration, 90);

    // An ordinary pause reaches the owner alone, here the second player. One marked as an
    // interruption also stops the first, which owns nothing.
    send(Pause);
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    send(Pause, {.isInterruption = true});
    EXPECT_FALSE(controller->isPlaying());

    publisher->setPlayerController(nullptr);
    // Without a player the claim must come to nothing, and the publisher's end must not clear what
    // the other one has published.
    publisher->becomeNowPlayingApp();
    settle();
    publisher.reset();
    ASSERT_TRUE(yonder.isPublished());

    secondPublisher->setEnabled(false);
    settle();
    EXPECT_FALSE(yonder.isPublished());
    EXPECT_FALSE(yonder.videoThumbnailsRequestCallback());
    // The commands stay listed but all disabled, so none is left enabled with nobody to answer it.
    EXPECT_THAT(yonder.supportedCommands(),
                testing::AllOf(testing::SizeIs(10), testing::Each(testing::Pair(testing::_, false))));

    // Playing does not publish while the publisher is disabled; enabling it makes up for that, as
    // the player still runs.
    second->play();
    settle();
    EXPECT_FALSE(yonder.isPublished());
    secondPublisher->setEnabled(true);
    settle();
    EXPECT_TRUE(yonder.isPublished());
}

TEST_F(NowPlaying, TheDesktopsVolumeIsTheOwnersOwn) {
    publish({});
    controller->setVolume(0.5);
    EXPECT_EQ(yonder.volume(), 0.5);
    controller->setMuted(true);
    // Muting reads as 0, although the player keeps its volume of 0.5.
    EXPECT_EQ(yonder.volume(), 0);
    // What the desktop asks for is heard, also after a mute, and reads back as it was asked for.
    yonder.requestVolume(0.4);
    EXPECT_FALSE(controller->isMuted());
    // The player keeps the volume as a float, so it is only nearly 0.4, while the origin gives
    // back exactly the number asked for.
    EXPECT_FLOAT_EQ(controller->volume(), 0.4);
    EXPECT_EQ(yonder.volume(), 0.4);
    yonder.requestVolume(PNNaN);
    EXPECT_FLOAT_EQ(controller->volume(), 0.4);
    // Finer than the player keeps it; what the view sets reads back as the view shows it.
    yonder.requestVolume(0.123456789);
    EXPECT_EQ(yonder.volume(), 0.123456789);
    // A change made by the player replaces the number remembered from the last request.
    controller->setVolume(0.7);
    EXPECT_EQ(yonder.volume(), 0.7);
    yonder.requestVolume(-2);
    EXPECT_EQ(controller->volume(), 0);

    const auto second = PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript{.duration = 90}));
    second->setVolume(0.25);
    const auto secondPublisher = publisherOf(second);
    second->play();
    settle();
    EXPECT_EQ(yonder.volume(), 0.25);
    yonder.requestVolume(0.5);
    // The first player no longer owns the origin, so its change must not show there, just as the
    // request before went to the second one only.
    controller->setVolume(1);
    EXPECT_EQ(second->volume(), 0.5);
    EXPECT_EQ(yonder.volume(), 0.5);

    secondPublisher->setEnabled(false);
    settle();
    yonder.requestVolume(1);
    // With the owner disabled nobody takes the request, and the volume stays at 0.5.
    EXPECT_EQ(second->volume(), 0.5);
}

TEST(NowPlayingPreviews, ComeFromAFileAndFailOnceTheControllerHasGone) {
    const auto controller = PNMake<TLPlayerController>(PNMake<TLPlayer>(PNURL::fileURL(copyOfFixture(Fixture::Movie))));
    auto publisher = publisherOf(controller);
    publisher->becomeNowPlayingApp();
    YNYonder& yonder = YNYonder::localOrigin();
    ASSERT_TRUE(waitUntil([&] { return yonder.isCommandEnabled(SeekToPosition); }));
    // Fetched while the publisher lives and kept, so that it can still be called after the
    // publisher has gone.
    const auto thumbnailsCallback = yonder.videoThumbnailsRequestCallback();

    using Answer = std::pair<std::vector<YNVideoThumbnail>, std::shared_ptr<PNError>>;
    const auto ask = [&](const YNVideoThumbnailRequest& request) {
        std::optional<Answer> answer;
        // The answer may come on another thread. It is handed to the main queue so that only that
        // thread touches the variable the wait looks at.
        thumbnailsCallback(request, [&](auto thumbnails, auto error) {
            PNQueue::main().async([&answer, thumbnails, error] { answer.emplace(thumbnails, error); });
        });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value();
    };
    const auto thumbnails = ask({.times = {1, 3}, .count = 2, .size = {320, 180}}).first;
    ASSERT_EQ(thumbnails.size(), 2U);
    // At 30 frames a second the times 1 and 3 stand for frames 30 and 90; a second's worth of
    // frames either way is accepted.
    for (const auto& thumbnail : thumbnails)
        EXPECT_NEAR(frameNumber(*DWImage::imageWithData(thumbnail.pngData)), thumbnail.time * 30, 30);
    // A request for 1000 is cut to 256 thumbnails and does not fail.
    EXPECT_EQ(ask({.count = 1000, .size = {16, 9}}).first.size(), 256U);

    std::vector<float> samples;
    yonder.audioAmplitudeSamplesRequestCallback()(8, [&](auto answer, auto) { samples = answer; });
    EXPECT_TRUE(waitUntil([&] { return samples.size() == 8; }));

    publisher.reset();
    EXPECT_FALSE(yonder.isPublished());
    // The kept callback must still answer, with an error, or the caller would wait for ever.
    EXPECT_EQ(ask({.count = 1, .size = {16, 9}}).second->code(), -11800);
}

} // namespace
