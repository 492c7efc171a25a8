/*
 * Puts a playback view on a test desktop with the strip below its window, and works the strip with
 * clicks, holds, drags and keys. Each test calls show(), which fills the view, controller and
 * window, before it asks item() for the strip's controls. What came of it is read from the player
 * controller, the strip, the window or the sound that reached the speakers.
 */
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNScrollView.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/media/SoundRecorder.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/strip/keyrail/TLKeyrailAudioTrackView.h"
#include "telbrin/strip/shared/TLStripSlider.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gtest/gtest.h>

namespace {

constexpr auto subtitles = "Audio and subtitles";

PNURL fileFor(Fixture fixture) {
    return PNURL::fileURL(copyOfFixture(fixture));
}

class ControlStripOnDesktop : public testing::Test {
protected:
    // The default host is evaluated anew at each call, so each gets its own player view. The strip
    // is shown after the view has become first responder, and the wait covers both a playable film
    // and a painted strip. A failed ASSERT returns from show() alone.
    void show(const PNURL& url, std::shared_ptr<TLPlaybackView> hostView = PNMake<TLPlayerView>()) {
        view = std::move(hostView);
        controller = PNMake<TLPlayerController>(PNMake<TLPlayer>(url));
        view->setPlayerController(controller);
        window = desktop.showWindow(view, {900, 400});
        window->makeFirstResponder(view.get());
        strip->showBelow(*window);
        ASSERT_TRUE(waitUntil([&] { return controller->canPlay() && strip->paintedPixelCount() > 0; }));
    }

    /// Waits for a view of that class, and that label if there is one, to show in the strip.
    template <class View = PNButton>
    std::shared_ptr<View> item(std::string_view label = {}) {
        std::shared_ptr<View> found;
        // An empty label takes any view of the class. The loop does not stop at a match, so with
        // two of them the later one is returned.
        const auto find = [&] {
            for (const auto& view : shownViews<View>(*strip->contentView()))
                if (label.empty() || view->accessibilityLabel() == label)
                    found = view;
            return found != nullptr;
        };
        if (!waitUntil(find))
            throw std::runtime_error("Nothing shows in the strip for " + std::string(label));
        // Lays the strip out before the view is handed over, so that its position is current when
        // a test clicks it.
        strip->layoutIfNeeded();
        return found;
    }

    bool trackFills() {
        const auto track = item<TLKeyrailTrackView>();
        // A track without layers does not count as filled; it may just not have made them yet.
        return waitUntil([&] { return !track->previewLayers().empty() && track->allPreviewLayersHaveContent(); });
    }

    double time() const { return controller->player()->currentTime().seconds(); }
    std::string subtitleTitle() const {
        return controller->currentLegibleKeyrailMediaSelectionOption()->title().value_or("");
    }

    // The sound server and the desktop come first, so they are there before the view and player
    // are made, and outlast them when the members are destroyed in reverse.
    PrivateSoundServer soundServer;
    TestDesktop desktop;
    std::shared_ptr<TLPlayerController> controller;
    std::shared_ptr<TLPlaybackView> view;
    std::shared_ptr<PNWindow> window;
    std::shared_ptr<PNKeyrailWindow> strip = PNMake<PNKeyrailWindow>();
};

TEST_F(ControlStripOnDesktop, PlaysPausesAndScrubsWithoutTakingTheKeyboard) {
    show(fileFor(Fixture::LongMovie));
    const SoundRecorder speakers;
    desktop.click(item("Play/pause"));
    EXPECT_TRUE(waitUntil([&] { return speakers.peak() > 0.3; }));
    desktop.click(item("Play/pause"));
    // Besides the controller's state, the speakers must fall silent: from a peak above 0.3 to one
    // below 0.01.
    EXPECT_TRUE(waitUntil([&] { return !controller->isPlaying() && speakers.peak() < 0.01; }));

    ASSERT_TRUE(trackFills());
    const auto track = item<TLKeyrailTrackView>();
    // Three quarters along the track should be second 15, as in a film of 20 seconds.
    const Spot spot{*track, {track->bounds().width() * 0.75, 10}};
    // The conditions are checked while the button is down, because the thumbnail is part of
    // scrubbing.
    EXPECT_TRUE(desktop.whileHolding(
        spot, {[&] { return std::abs(time() - 15) < 0.3 && view->keyrailThumbnailPlayerLayer()->isOnScreen(); }}));

    // The space bar still acts on the player after the clicks in the strip, so the keyboard focus
    // has stayed in the window.
    desktop.pressKey("space");
    EXPECT_TRUE(waitUntil([&] { return item("Play/pause")->isOn(); }));
}

TEST_F(ControlStripOnDesktop, TapsBesideTheKnobSkip) {
    show(fileFor(Fixture::LongMovie));
    const auto slider = item<TLStripSlider>();
    slider->setShouldSkipForwardOrBackwardWhenTapped(true);
    ASSERT_TRUE(waitUntil([&] { return controller->canSeek() && slider->maxValue() > 0; }));
    // The same spot is clicked twice. First the knob stands at the start and the tap skips ahead
    // to 15; by the second tap the knob has passed the spot, so it skips back to the start.
    desktop.click(slider);
    EXPECT_TRUE(waitUntil([&] { return std::abs(time() - 15) < 0.3 && slider->currentValue() > 14; }));
    desktop.click(slider);
    EXPECT_TRUE(waitUntil([&] { return time() < 0.3; }));
}

TEST_F(ControlStripOnDesktop, FollowsItsWindow) {
    show(fileFor(Fixture::Movie));
    // One xdotool call chains its commands: the window found by the first is the one that the next
    // two resize and move.
    desktop.xdotool({"getactivewindow", "windowsize", "700", "300", "windowmove", "50", "60"});
    EXPECT_TRUE(waitUntil([&] {
        const DWRect above = window->frame();
        // The left edge gets some slack for the window manager's frame, but the strip must fit
        // exactly. The y axis points up, so a window whose lower edge is at 400 has its strip from
        // 370 to 400.
        return above.width() == 700 && above.minX() < 100 &&
               strip->frame() == DWRect(above.minX(), above.minY() - 30, 700, 30);
    }));
    desktop.click(item("Play/pause"));
    EXPECT_TRUE(waitUntil([&] { return time() > 0; }));
}

TEST_F(ControlStripOnDesktop, KeepsToTheTopInFullScreenAndLeavesWithTheKeyboard) {
    const auto playerView = PNMake<TLPlayerView>();
    show(fileFor(Fixture::LongMovie), playerView);
    const DWRect place = strip->frame(), screen = window->screen()->frame();
    playerView->enterFullScreen();
    // The view's window is asked for afresh here, as full screen may put the view into another
    // one.
    ASSERT_TRUE(waitUntil([&] { return playerView->isFullScreen() && view->window()->isKeyWindow(); }));
    // With y pointing up, maxY - 30 puts the strip's 30 points along the top edge of the screen.
    EXPECT_EQ(strip->frame(), DWRect(0, screen.maxY() - 30, screen.width(), 30));
    desktop.click(item("Play/pause"));
    EXPECT_TRUE(waitUntil([&] { return time() > 0; }));
    playerView->exitFullScreen();
    EXPECT_TRUE(waitUntil([&] { return !playerView->isFullScreen() && strip->frame() == place; }));

    // Read while the window is still active, since a minimized one could not be found this way.
    // stol stops at the line end of the output, which leaves a bare number.
    const std::string identifier = std::to_string(std::stol(desktop.xdotool({"getactivewindow"})));
    desktop.xdotool({"windowminimize", identifier});
    EXPECT_TRUE(waitUntil([&] { return !strip->isVisible(); }));
    desktop.xdotool({"windowactivate", identifier});
    EXPECT_TRUE(waitUntil([&] { return strip->isVisible() && strip->shownKeyrail(); }));
}

TEST_F(ControlStripOnDesktop, AnAudioViewShowsAWaveform) {
    show(fileFor(Fixture::Staircase), PNMake<TLAudioView>());
    EXPECT_TRUE(item<TLKeyrailAudioTrackView>());
    EXPECT_TRUE(trackFills());
}

TEST_F(ControlStripOnDesktop, ChoosesAndTogglesSubtitlesAndChoosesTheSound) {
    show(fileFor(Fixture::Feature));
    // Holds the subtitles button until the popover shows, then picks a button by its place among
    // those shown, counted from 0. The layout and the scrolling bring the button to where it can
    // be clicked, and the popover must close after the choice.
    const auto choose = [&](std::size_t index) {
        ASSERT_TRUE(desktop.whileHolding(item(subtitles), {[&] { return strip->shownPopover() != nullptr; }}));
        strip->layoutIfNeeded();
        const auto button = shownViews<PNButton>(*strip->contentView()).at(index);
        PNScrollView::enclosing(*button)->scrollToShow(*button);
        desktop.click(button);
        ASSERT_TRUE(waitUntil([&] { return !strip->shownPopover(); }));
    };

    // Close, two sound tracks, Off, Auto and two subtitles.
    choose(6);
    // Index 6 is the second of the two subtitles in the order given above.
    EXPECT_TRUE(waitUntil([&] { return subtitleTitle().starts_with("Fr") && item(subtitles)->isOn(); }));
    desktop.click(item(subtitles));
    EXPECT_TRUE(waitUntil([&] { return subtitleTitle() == "Off" && !item(subtitles)->isOn(); }));
    // A second tap must bring back the subtitles chosen before, not just any.
    desktop.click(item(subtitles));
    EXPECT_TRUE(waitUntil([&] { return subtitleTitle().starts_with("Fr"); }));

    choose(2);
    const SoundRecorder speakers;
    desktop.click(item("Play/pause"));
    // Index 2 was the second sound track, which is known by its tone: between 860 and 900 Hz.
    EXPECT_TRUE(waitUntil([&] { return std::abs(speakers.frequency() - 880) < 20; }));
}

TEST_F(ControlStripOnDesktop, SkipsWithinALiveStream) {
    TestHTTPServer server;
    show(server.serveLive(Fixture::HLSLong, 35));
    const auto back = item("Skip back 30 seconds");
    const auto ahead = item("Skip forward to the live broadcast");
    // Past second 50 there is room for a skip of 30 without running into the start of the stream.
    ASSERT_TRUE(waitUntil([&] { return back->isEnabled() && time() > 50; }));
    const double edge = time();

    desktop.click(back);
    // From an edge of 52 the target is 22, and 19.9 to 24.1 is accepted, since the stream is
    // playing on. Going back also enables the button that leads to the live edge.
    EXPECT_TRUE(waitUntil([&] { return std::abs(time() - (edge - 30)) < 2.1 && ahead->isEnabled(); }));
    desktop.click(ahead);
    EXPECT_TRUE(waitUntil([&] { return time() > edge - 2.1 && !ahead->isEnabled(); }));
}

TEST_F(ControlStripOnDesktop, Trims) {
    show(fileFor(Fixture::LongMovie));
    ASSERT_TRUE(waitUntil([&] { return view->canBeginTrimming(); }));
    // Stays empty until the handler runs, so a missing answer differs from a cancelled trim.
    std::optional<TLPlayerViewTrimResult> result;
    view->beginTrimmingWithCompletionHandler([&](TLPlayerViewTrimResult answer) { result = answer; });

    const auto trimView = item<TLTrimView>();
    // Pulls the handle at the left end to the trim view's middle, which is second 10 of 20.
    desktop.drag({*trimView, {8, 15}}, trimView);
    EXPECT_TRUE(waitUntil([&] { return std::abs(controller->minTime() - 10) < 1; }));
    desktop.click(item("Trim"));
    EXPECT_TRUE(waitUntil([&] { return result == TLPlayerViewTrimResult::Trimmed; }));

    // The live preview, which the trim view had borrowed, is back in the knob.
    ASSERT_TRUE(trackFills());
    // The trimmed film runs from 10 to 20, so holding the middle of the slider means second 15,
    // not 10.
    EXPECT_TRUE(desktop.whileHolding(item<TLStripSlider>(), {[&] {
                                         return std::abs(time() - 15) < 1 &&
                                                view->keyrailThumbnailPlayerLayer()->isOnScreen();
                                     }}));
}

} // namespace
