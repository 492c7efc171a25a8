/*
 * Puts a scrubber into a control strip window and checks it by what the strip shows and how it
 * answers the mouse. The tests first call show(), which builds the player, hangs the scrubber in
 * the strip and waits until the track's preview layers have content. One test then holds the mouse
 * on the slider and compares the player's time, the knob's thumbnail and the pixels; the other
 * measures the bars of a waveform and looks for their colour on the screen.
 */
#include "platform/graphics/PNImage.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/toolkit/strip/PNKeyrail.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubberController.h"
#include "telbrin/strip/keyrail/TLKeyrailTrackView.h"

#include <gtest/gtest.h>

namespace {

/// A scrubber alone in a real control strip.
class StripScrubber : public testing::Test {
protected:
    // A failed assertion in here leaves just this method, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void show(Fixture fixture) {
        player = PNMake<TLPlayer>(PNURL::fileURL(copyOfFixture(fixture)));
        scrubber->setPlayerController(PNMake<TLPlayerController>(player));
        scrubber->setScrubPlayerLayer(PNMake<TLPlayerLayer>(player));
        slider->setKeepsExpandedKnobWithinBounds(true);
        // The fixed size is what the positions in the tests count on, such as x = 303 standing for
        // 15 seconds of the long movie.
        PNLayoutConstraint::activate({slider->widthAnchor() == 406, slider->heightAnchor() == 30});

        const auto item = PNMake<PNCustomKeyrailItem>("scrubber");
        item->setViewController(scrubber);
        const auto bar = PNMake<PNKeyrail>();
        bar->setEscapeKeyReplacementItem(item);
        window->setKeyrail(bar);
        strip->showBelow(*window);
        // With no layers yet, the check for content alone could pass too early, so the list must
        // also have something in it.
        ASSERT_TRUE(
            waitUntil([&] { return !track().previewLayers().empty() && track().allPreviewLayersHaveContent(); }));
    }

    // The cast is unchecked: it relies on the scrubber giving its slider a track view of this
    // type.
    TLKeyrailTrackView& track() const { return static_cast<TLKeyrailTrackView&>(*slider->trackView()); }

    TestDesktop desktop;
    const std::shared_ptr<PNWindow> window = desktop.showWindow(PNMake<PNView>());
    const std::shared_ptr<PNKeyrailWindow> strip = PNMake<PNKeyrailWindow>();
    const std::shared_ptr<TLKeyrailScrubberController> scrubber = PNMake<TLKeyrailScrubberController>();
    // Taken from the scrubber, so it has to be declared after it. The window depends on the
    // desktop in the same way.
    const std::shared_ptr<TLStripSlider> slider = scrubber->scrubber();
    // Null until show() has run.
    std::shared_ptr<TLPlayer> player;
};

TEST_F(StripScrubber, TheMouseScrubsOverRealThumbnailsWithAPreviewInTheKnob) {
    ASSERT_NO_FATAL_FAILURE(show(Fixture::LongMovie));
    const TLStripKnobView& knob = *slider->knobView();
    // While the button is down the knob has to widen to 72 and the player has to come within 0.2
    // seconds of the time under the pointer. Both are polled together, as the knob and the seek
    // need time.
    EXPECT_TRUE(desktop.whileHolding({*slider, {303, 15}}, {[&] {
                                         return knob.expandableInnerKnobView()->frame().width() == 72 &&
                                                std::abs(player->currentTime().seconds() - 15) < 0.2;
                                     }}));
    ASSERT_TRUE(knob.thumbnail());
    // Frame 15 * 30 = 450 is expected. The 8 frames of leeway are a little more than a quarter of
    // a second.
    EXPECT_NEAR(frameNumber(*knob.thumbnail()->image()->dwImage()), 15 * 30, 8);
    // Once the mouse is let go, the thumbnail gives way to the plain white knob at the same spot.
    EXPECT_TRUE(waitUntil([&] { return isCloseTo(desktop.colorAt({*slider, {303, 15}}), PNColor::whiteColor()); }));
}

TEST_F(StripScrubber, ShowsARealWaveform) {
    ASSERT_NO_FATAL_FAILURE(show(Fixture::Staircase));
    for (const int second : {0, 1, 2, 3}) {
        // This picks the bars 25, 75, 125 and 175, one for each step of the staircase. Their
        // heights should be 5.5, 11, 16.5 and 22.
        const auto& bar = track().previewLayers().at(25 + 50 * second)->sublayers().at(0);
        EXPECT_NEAR(bar->bounds().height(), 5.5 * (second + 1), 0.5);
    }
    // Both places are looked at on the same height, which the fourth step's bar of 22 reaches and
    // the first step's bar of 5.5 does not.
    const auto colorAt = [&](double x) { return desktop.colorAt({track(), {x, 20.5}}); };
    EXPECT_TRUE(waitUntil([&] { return isCloseTo(colorAt(351.5), TLStripWaveform::defaultWaveformColor()); }));
    // This needs no waiting, because the line before has already seen the waveform on the screen.
    EXPECT_FALSE(isCloseTo(colorAt(51.5), TLStripWaveform::defaultWaveformColor()));
}

} // namespace
