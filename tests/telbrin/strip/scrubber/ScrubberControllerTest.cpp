/*
 * Runs a scrubber controller against a model whose preview requests stay open until the test
 * answers them. The fixture has already loaded a minute of video, so a test begins with one
 * thumbnail request waiting. From there it answers, hides, resizes or loads anew, settles through
 * update(), and reads slots, colours, cancels or the time resolver. Expectations that differ
 * between the two generations hang on isKeyrail().
 */
#include "ScrubberTest.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"

namespace {

using ScrubberController = ScrubberTest;

TEST_P(ScrubberController, FillsTheTrackWithThumbnailsInTheOrderOfTheirTimes) {
    ASSERT_EQ(model->thumbnailRequests.size(), 1);
    auto request = model->thumbnailRequests[0];
    // Keyrail asks for one picture per slot, 606 / 3 = 202. Keyband asks for 173 and spreads them
    // over the same 202 slots.
    const std::size_t count = isKeyrail() ? 202 : 173;
    ASSERT_EQ(request.times.size(), count);
    EXPECT_NEAR(request.times.back(), 60 - 60.0 / count, 1e-9);
    // Just under half a step, 0.148 s for Keyrail, so the spans of two neighbours do not meet. The
    // Keyband call carries no tolerance and is recorded with 0.
    EXPECT_DOUBLE_EQ(request.tolerance, isKeyrail() ? 60.0 / count / 2.01 : 0);

    // Answering backwards and from another queue shows that the time of a picture decides its
    // slot, not its place in the list.
    std::ranges::reverse(request.times);
    PNQueue::global().async([&] { request.answer(thumbnailsAt(request.times)); });
    update();
    EXPECT_EQ(filledSlots(), 202);
    // Of 606 points, 289.5 stands for 28.7 s and is red, 310.5 for 30.7 s and is blue. Filtering
    // makes the pure colours lighter.
    const auto colorAt = [&](double x) { return window.colorAt({*slider->trackView(), {x, 12}}); };
    EXPECT_TRUE(isCloseTo(colorAt(289.5), {1, 0.2, 0.2}));
    EXPECT_TRUE(isCloseTo(colorAt(291.5), PNColor::blackColor()));
    EXPECT_TRUE(isCloseTo(colorAt(310.5), {0.2, 0.2, 1}));
}

TEST_P(ScrubberController, DrawsAWaveformForSoundAloneAndColoursWhatHasBeenPlayed) {
    slider->setAudioWaveformColor(PNColor::redColor());
    load(MediaScript::audioOnly());
    EXPECT_TRUE(model->thumbnailRequests.empty());
    ASSERT_EQ(model->sampleRequests.size(), 1);
    const auto request = model->sampleRequests[0];
    EXPECT_EQ(request.count, isKeyrail() ? 302 : 260);

    std::vector<float> samples(request.count, 0.2F);
    // Heights are relative to the loudest sample: 0.4 fills 22 points, and 0.2 gives 11, centred
    // from y 5.5. A negative sample or NaN gives a bar without height.
    samples[0] = 0.4F;
    samples[samples.size() - 2] = -1;
    samples.back() = std::numeric_limits<float>::quiet_NaN();
    request.answer(samples);
    model->item().setTime(30);
    update();
    const auto bar = [&](std::size_t slot) { return slots().at(slot)->sublayers().at(0); };
    EXPECT_EQ(bar(0)->frame(), DWRect(0, 0, 1, 22));
    EXPECT_EQ(bar(10)->frame(), DWRect(0, 5.5, 1, 11));
    EXPECT_EQ(bar(300)->bounds().height() + bar(301)->bounds().height(), 0);
    EXPECT_EQ(bar(150)->backgroundColor(), PNColor::redColor());
    EXPECT_EQ(bar(151)->backgroundColor(), TLStripWaveform::defaultWaveformColor());

    load({});
    EXPECT_EQ(model->thumbnailRequests.size(), 1);
    EXPECT_TRUE(model->sampleRequests.empty());
}

TEST_P(ScrubberController, TrimmedContentGetsNewThumbnailsAndTheKnobShowsTheRightOne) {
    model->setMinTime(30);
    update();
    EXPECT_EQ(model->thumbnailRequests.back().times.front(), 30);
    answerThumbnails();

    window.touch(PNTouchPhase::Began, at(20));
    // With 30 to 60 s on the track a second takes 20 points, so a touch 200 points along means 30
    // + 200 / 20 = 40.
    EXPECT_NEAR(time(), 40, 0.01);
    ASSERT_TRUE(slider->knobView()->thumbnail());
    EXPECT_NEAR(slider->knobView()->thumbnail()->time(), 40, 0.2);
    window.touch(PNTouchPhase::Ended, at(20));
}

TEST_P(ScrubberController, ANewModelIsAskedAgainAndWhatTheOldRequestBringsIsDropped) {
    const auto first = model;
    const auto stale = first->thumbnailRequests.back();
    answerThumbnails();
    const int cancels = first->cancels;

    load({});
    EXPECT_EQ(first->cancels, cancels + 1);
    ASSERT_EQ(model->thumbnailRequests.size(), 1);
    stale.answer(thumbnailsAt(stale.times));
    update();
    EXPECT_EQ(filledSlots(), 0);

    answerThumbnails();
    // An empty answer means giving up, but coming from the old request it must not clear the new
    // pictures.
    stale.answer({});
    update();
    EXPECT_EQ(filledSlots(), 202);
}

TEST_P(ScrubberController, OnlyKeyrailAsksAgainForANewWidthAndKeepsAFullTrackWhileAway) {
    // Counts the requests since its last call; seen starts at 1 for the request made while the
    // fixture loaded.
    auto newRequests = [&, seen = std::size_t(1)]() mutable {
        const std::size_t count = model->thumbnailRequests.size();
        return count - std::exchange(seen, count);
    };
    showAgain();
    EXPECT_EQ(newRequests(), 1) << "the track was not full";
    answerThumbnails();
    showAgain();
    EXPECT_EQ(newRequests(), isKeyrail() ? 0 : 1);

    controller->reloadThumbailsOrAudioAmplitudeSamples();
    showAgain();
    EXPECT_EQ(newRequests(), 2) << "the forced reload emptied it";

    answerThumbnails();
    setWidth(608);
    EXPECT_EQ(newRequests(), 0) << "there are as many slots as before";
    setWidth(300);
    EXPECT_EQ(newRequests(), isKeyrail() ? 1 : 0);
    // 300 points hold 100 slots. Keyrail empties them until the new request is answered, while
    // Keyband lays out the pictures it has.
    EXPECT_EQ(filledSlots(), isKeyrail() ? 0 : 100);
    EXPECT_EQ(controller->timeResolver()->resolution(), isKeyrail() ? 300 : 372);
}

TEST_P(ScrubberController, OutOfSightItRunsNoTimerAndAsksForNothing) {
    model->setRate(1);
    clock.advance(5);
    EXPECT_NEAR(slider->currentValue(), 5, 0.11);

    const int cancels = model->cancels;
    slider->setHidden(true);
    EXPECT_EQ(model->cancels, cancels + 1);
    EXPECT_EQ(controller->timeResolver(), nullptr);
    load({.duration = 30});
    EXPECT_TRUE(model->thumbnailRequests.empty());
}

TEST_P(ScrubberController, ThePlayheadStopsASecondAfterTheApplicationIsLeftSaveInTheNowPlayingStrip) {
    const auto strip = PNMake<PNKeyrailWindow>();
    // The slider moves to a strip window, so taking the test window off screen does not take the
    // slider with it.
    strip->contentView()->addSubview(slider);
    strip->orderFront();
    PNUserDefaults& settings = PNUserDefaults::forDomain("telbrin");
    for (const bool isNowPlayingStrip : {true, false}) {
        const std::string identifier = isNowPlayingStrip ? PNBundle::mainBundle().bundleIdentifier() : "";
        settings.setValueForKey(identifier, TLNowPlayingStripBundleIdentifierKey);
        window->orderOut();
        clock.advance(0.9);
        EXPECT_TRUE(controller->timeResolver());
        clock.advance(0.2);
        // 1.1 s after leaving, the resolver is still there if the setting names this application.
        // Coming back restores it in both rounds.
        EXPECT_EQ(controller->timeResolver() != nullptr, isNowPlayingStrip);
        window->makeKeyAndOrderFront();
        EXPECT_TRUE(controller->timeResolver());
    }
    strip->close();
}

TEST_P(ScrubberController, RoundsTheRightEndOfATrackThatIsAlreadyShown) {
    window.contentView().layer()->setBackgroundColor(PNColor::whiteColor());
    // Half a point inside the right end of the 606 wide track, where the white behind shows once
    // the corner is cut.
    const Spot corner(*slider->trackView(), {605.5, 0.5});
    EXPECT_TRUE(isCloseTo(window.colorAt(corner), PNColor::blackColor()));
    controller->setHasRoundedCorners(true);
    update();
    EXPECT_TRUE(isCloseTo(window.colorAt(corner), PNColor::whiteColor(), 0.1));
}

INSTANTIATE_TEST_SUITE_P(, ScrubberController, testing::Values(Generation::Keyrail, Generation::Keyband),
                         nameOfGeneration);

} // namespace
