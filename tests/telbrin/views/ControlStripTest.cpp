/*
 * Puts a player view or an audio view into a window with a test strip and checks what the strip
 * shows and what its controls do to the player controller. A typed fixture runs the shared tests
 * for both views; the tests for the player view alone use an alias of it. The fixture gives the
 * view its controller and the focus, and the tests then act through the window and move the clock
 * on where a change needs time.
 */
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/toolkit/controls/PNButton.h"
#include "support/media/ScriptedPlayer.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestStrip.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/now_playing/TLNowPlayingInfoController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/strip/shared/TLStripSlider.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

template <class View>
class ViewWithStrip : public testing::Test {
protected:
    // Focus is what brings the bar into the strip, and the second that passes lets it arrive
    // before a test begins.
    ViewWithStrip() {
        view->setPlayerController(controller);
        window->makeFirstResponder(view.get());
        window.moveMouseAway();
        clock.advance(1);
    }

    // Runs after the test body, while the log and the window still exist, so a layout message
    // logged during the test makes it fail.
    ~ViewWithStrip() override {
        for (const PNLogEntry& entry : log.entries())
            EXPECT_NE(entry.category, "Layout") << entry.message;
    }

    // The order matters: the window is built from the view, so the view has to come first, and
    // members are destroyed in reverse.
    TestClock clock;
    LogRecorder log;
    std::shared_ptr<TLPlayerController> controller = PNMake<TLPlayerController>(PNMake<ScriptedPlayer>());
    std::shared_ptr<View> view = PNMake<View>();
    TestStrip window{view, {800, 300}};
};

using Views = testing::Types<TLPlayerView, TLAudioView>;
TYPED_TEST_SUITE(ViewWithStrip, Views);

TYPED_TEST(ViewWithStrip, OffersThePlaybackBarWhileItHasTheFocus) {
    auto& window = this->window;
    EXPECT_THAT(window.labels(), ElementsAre("Play/pause", "Elapsed time", "Remaining time"));
    EXPECT_EQ(this->view->keyrailViewAppearCount(), 1);
    window.click(window.find("Play/pause"));
    settle();
    EXPECT_TRUE(this->controller->isPlaying());

    this->view->setShowsDurationInsteadOfRemainingTime(true);
    EXPECT_THAT(window.labels(), ElementsAre("Play/pause", "Elapsed time", "Duration"));
    this->view->setShowsDurationInsteadOfRemainingTime(false);

    // Takes the view out of the window, which also ends the window's hold on it for the expiry
    // check below.
    window->setContentView(PNMake<PNView>());
    EXPECT_THAT(window.labels(), IsEmpty());
    EXPECT_EQ(this->view->keyrailViewAppearCount(), 0);

    // Leaves the test with weak pointers alone. After five seconds nothing, such as a timer or a
    // cycle between view and controller, may still keep either alive.
    const std::weak_ptr view = std::exchange(this->view, nullptr);
    const std::weak_ptr controller = std::exchange(this->controller, nullptr);
    this->clock.advance(5);
    EXPECT_TRUE(view.expired());
    EXPECT_TRUE(controller.expired());
}

TYPED_TEST(ViewWithStrip, TakesTheNowPlayingSlotUnlessItHasNoPlayer) {
    // This view has no player, so its appearing must not take the slot from the view of the
    // fixture.
    const auto empty = PNMake<TypeParam>();
    empty->keyrailControlsViewWillAppear();
    this->clock.advance(1);
    EXPECT_TRUE(this->view->nowPlayingInfoController()->ownsNowPlayingInfo());
}

TYPED_TEST(ViewWithStrip, TrimsFromTheStrip) {
    auto& window = this->window;
    std::vector<TLPlayerViewTrimResult> results;
    // Runs twice, and the disabled Trim button at its start shows on the second run that Cancel
    // left no selection behind.
    const auto beginAndMoveStart = [&] {
        this->view->beginTrimmingWithCompletionHandler(
            [&](TLPlayerViewTrimResult result) { results.push_back(result); });
        this->clock.advance(1);
        EXPECT_THAT(window.labels(), ElementsAre("Cancel", "Trim"));
        EXPECT_EQ(this->view->keyrailViewAppearCount(), 1);
        const auto trim = window.template find<PNButton>("Trim");
        EXPECT_FALSE(trim->isEnabled());
        EXPECT_EQ(trim->bezelColor(), std::nullopt);

        const auto trimView = shownViews<TLTrimView>(*window.strip().contentView()).at(0);
        window.drag({*trimView, {8, 15}}, trimView);
        this->clock.advance(1);
        EXPECT_NEAR(this->view->trimControlsViewController()->trimView()->selectionStart(), 30, 2);
        EXPECT_EQ(trim->bezelColor(), PNColor::systemYellowColor());
    };

    beginAndMoveStart();
    // A weak pointer, so that the check after Cancel can tell whether the trim controls are gone.
    const std::weak_ptr set = this->view->trimControlsViewController();
    window.click(window.find("Cancel"));
    this->clock.advance(1);
    EXPECT_EQ(this->controller->minTime(), 0);
    EXPECT_TRUE(set.expired());

    beginAndMoveStart();
    window.click(window.find("Trim"));
    this->clock.advance(1);
    EXPECT_NEAR(this->controller->minTime(), 30, 2);
    EXPECT_THAT(results, ElementsAre(TLPlayerViewTrimResult::Cancelled, TLPlayerViewTrimResult::Trimmed));
    EXPECT_TRUE(window.find("Play/pause"));
    EXPECT_EQ(this->view->keyrailViewAppearCount(), 1);
}

using PlayerViewWithStrip = ViewWithStrip<TLPlayerView>;

TEST_F(PlayerViewWithStrip, FollowsTheControlsStyleAndThePlayer) {
    view->setControlsStyle(TLPlayerViewControlsStyle::None);
    EXPECT_THAT(window.labels(), IsEmpty());
    EXPECT_EQ(view->keyrailViewAppearCount(), 0);
    view->setControlsStyle(TLPlayerViewControlsStyle::Floating);
    clock.advance(1);
    EXPECT_EQ(view->keyrailViewAppearCount(), 1);

    view->setPlayer(PNMake<ScriptedPlayer>(MediaScript::live()));
    clock.advance(1);
    EXPECT_TRUE(window.find("Skip back 30 seconds"));
    EXPECT_EQ(view->keyrailThumbnailPlayerLayer()->player(), view->player());
}

TEST_F(PlayerViewWithStrip, AScrubEndsWhenItsBarLeavesTheStrip) {
    // One replaces the bar and the other hides the whole strip. The mouse button is still down
    // when the scrub is checked, so its end cannot come from a release.
    const std::function<void()> interruptions[] = {
        [&] { view->setControlsStyle(TLPlayerViewControlsStyle::Floating); },
        [&] { window.strip().orderOut(); },
    };
    for (const auto& interrupt : interruptions) {
        window.mouseDown(shownViews<TLStripSlider>(*window.strip().contentView()).at(0));
        clock.advance(1);
        EXPECT_TRUE(controller->isScrubbing());
        interrupt();
        clock.advance(1);
        EXPECT_FALSE(controller->isScrubbing());
        window.mouseUp();
    }
}

TEST_F(PlayerViewWithStrip, KeepsItsBarThroughFullScreen) {
    for (const bool isFullScreen : {true, false}) {
        view->setIsFullScreen(isFullScreen);
        clock.advance(2);
        EXPECT_TRUE(window.find("Play/pause")) << isFullScreen;
        EXPECT_EQ(view->keyrailViewAppearCount(), 1);
    }
}

TEST_F(PlayerViewWithStrip, DimsTheStripBesideABarePictureThatFillsTheScreen) {
    clock.advance(10);
    EXPECT_FALSE(window.strip().isDimmed());

    window->setFrame(window->screen()->frame());
    window.moveMouse(view);
    // The strip dims between 2.9 and 3.1 seconds after the mouse last moved. The key press below
    // starts the wait over.
    clock.advance(2.9);
    EXPECT_FALSE(window.strip().isDimmed());
    clock.advance(0.2);
    EXPECT_TRUE(window.strip().isDimmed());

    window.pressKey('x');
    clock.advance(2.9);
    EXPECT_FALSE(window.strip().isDimmed());
    clock.advance(0.2);
    EXPECT_TRUE(window.strip().isDimmed());
}

} // namespace
