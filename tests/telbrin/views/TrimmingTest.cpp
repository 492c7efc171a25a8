/*
 * Exercises trimming in player and audio views: a trim begins, its handles move by mouse or keys,
 * and it ends by the Trim button, Return, Cancel, Escape or a change of content. The fixture's
 * `begin` starts a trim on `host` and collects what the completion handler is given, while
 * `expectTimes` reads the selection back from the player controller. A finished edit reaches the
 * controller while the trim is still open, so cancelling has to put the earlier limits back.
 */
#include "platform/runtime/PNException.h"
#include "support/views/PlayerViewTest.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/trim/TLTimeIndicatorPopover.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/trim/TLTrimViewGeometry.h"
#include "telbrin/views/audio/TLAudioView.h"

namespace {

using testing::ElementsAre;
using enum TLPlayerViewTrimResult;

class TrimmingTest : public PlayerViewTest {
protected:
    // The setting belongs to the shared application and would otherwise reach the tests that
    // follow.
    ~TrimmingTest() override { PNApplication::shared().setFullKeyboardAccessEnabled(std::nullopt); }

    void begin(const KNTime& maximumDuration = KNTime::indefinite()) {
        host->beginTrimmingWithMaximumDuration(maximumDuration, [this](auto result) { results.push_back(result); });
        finishAnimations();
    }

    TLTrimView& trimView() { return *host->trimControlsViewController()->trimView(); }
    // The position comes from the geometry at the moment of the call, so take a new spot after
    // anything that resizes or zooms the trim view.
    Spot atTime(double time) { return {trimView(), {trimView().geometry().xForValue(time), 20}}; }

    void expectTimes(double minTime, double maxTime) {
        EXPECT_NEAR(host->playerController()->minTime(), minTime, 1e-3);
        EXPECT_NEAR(host->playerController()->maxTime(), maxTime, 1e-3);
    }

    // A test may put another playback view here, but must do so before `begin`.
    std::shared_ptr<TLPlaybackView> host = view;
    std::vector<TLPlayerViewTrimResult> results;
};

TEST_F(TrimmingTest, TrimKeepsTheSelectionAndCancelPutsBackTheEarlierOne) {
    controller().play();
    finishAnimations();
    begin();
    EXPECT_FALSE(controller().isPlaying());
    EXPECT_FALSE(control("Trim").isEnabled());
    window.drag(atTime(60), atTime(40));
    // While a handle is held the controller's limits are open to the whole 60 seconds, although
    // the end was already dragged to 40. The popover alone tells the new start.
    window.drag(atTime(0), atTime(10), [&] {
        expectTimes(0, 60);
        EXPECT_EQ(trimView().timeIndicatorPopover()->stringValue(), "0:10.00");
        EXPECT_TRUE(trimView().timeIndicatorPopover()->isShown());
    });
    EXPECT_FALSE(trimView().timeIndicatorPopover()->isShown());
    // Ten idle seconds do not hide the controls during a trim. The same wait at the end of the
    // test does hide them.
    clock.advance(10);
    EXPECT_TRUE(view->showsControlsPane());
    EXPECT_NEAR(controller().currentTime(), 10, 1e-3);

    // A weak pointer tells whether the trim view is really gone after the trim, and not merely
    // hidden.
    const std::weak_ptr<PNView> formerTrimView = PNWeak(&trimView());
    window.click(control("Trim"));
    finishAnimations();
    expectTimes(10, 40);
    EXPECT_THAT(shownButtons(), testing::Not(testing::Contains("Trim")));
    EXPECT_TRUE(formerTrimView.expired());

    begin();
    // A click before the selection, which starts at 10, brings the start to 5. The controller
    // follows at once, though the trim is still open.
    window.click(atTime(5));
    expectTimes(5, 40);
    // A move to another window does not make the half-made trim the earlier one.
    window->setContentView(PNMake<PNView>());
    window->setContentView(view);
    // Escape goes back to 10 and 40, which the first trim left, and not to the whole film.
    window.pressKey(PNEscapeCharacter);
    expectTimes(10, 40);
    EXPECT_THAT(results, ElementsAre(Trimmed, Cancelled));

    window.moveMouseAway();
    clock.advance(10);
    EXPECT_FALSE(view->showsControlsPane());
}

TEST_F(TrimmingTest, ReturnJustAfterTheArrowKeysKeepsTheirChanges) {
    setStyle(Style::Floating);
    PNApplication::shared().setFullKeyboardAccessEnabled(true);
    begin();
    window->makeFirstResponder(&trimView());
    // The run begins on the playhead.
    for (const char32_t key :
         {PNTabCharacter, PNRightArrowFunctionKey, PNTabCharacter, PNLeftArrowFunctionKey, PNCarriageReturnCharacter})
        window.pressKey(key);
    EXPECT_THAT(results, ElementsAre(Trimmed));
    // The keys first act on the start handle. One Tab leads to the playhead, so the right arrow
    // leaves the start at 0; the next leads to the end, which the left arrow takes from 60 to 57.
    // Return follows with no time passing on the clock.
    expectTimes(0, 57);
    EXPECT_FALSE(view->prefersReducedUserInterface());
}

TEST_F(TrimmingTest, AChangeOfContentCancelsForTheFormerItemAndLeavesTheNewOneAlone) {
    controller().setMinTime(5);
    auto former = controller().currentItem();
    begin();
    // The item changes while the handle is held, so the release at 20 comes after the trim has
    // lost its item. It must not shorten the new film of 30 seconds.
    window.drag(atTime(60), atTime(20),
                [&] { player->replaceCurrentItem(PNMake<ScriptedItem>(MediaScript{.duration = 30})); });
    finishAnimations();
    expectTimes(0, 30);
    EXPECT_EQ(former->reversePlaybackEndTime().seconds(), 5);

    controller().setMinTime(5);
    former = controller().currentItem();
    begin({10, 1});
    load({});
    expectTimes(0, 60);
    // This item had no upper limit before the trim. Cancelling has to leave it without one, rather
    // than write its duration there.
    EXPECT_FALSE(former->forwardPlaybackEndTime().isValid());

    former = controller().currentItem();
    begin({10, 1});
    // The third way to change the content: first the player's item, then a new load, now the whole
    // controller.
    view->setPlayerController(PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript{})));
    finishAnimations();
    expectTimes(0, 60);
    EXPECT_FALSE(former->forwardPlaybackEndTime().isValid());
    EXPECT_THAT(results, ElementsAre(Cancelled, Cancelled, Cancelled));
}

TEST_F(TrimmingTest, AMaximumDurationBindsTheHandlesAndNotTheFirstSelection) {
    controller().setMinTime(5);
    // The selection from 5 to 60 is far longer than the 10 seconds allowed, yet it stands, and can
    // be trimmed, as long as no handle is moved.
    begin({10, 1});
    EXPECT_EQ(trimView().selectionStart(), 5);
    EXPECT_EQ(trimView().selectionEnd(), 60);
    EXPECT_TRUE(control("Trim").isEnabled());
    window.click(control("Trim"));
    expectTimes(5, 60);

    begin({10, 1});
    // Moving the start to 2 applies the limit, which pulls the end from 60 to 2 + 10 = 12.
    window.drag(atTime(5), atTime(2));
    window.click(control("Trim"));
    expectTimes(2, 12);
    EXPECT_THAT(results, ElementsAre(Trimmed, Trimmed));
}

TEST_F(TrimmingTest, APressWaitsUntilTheArrowKeysHaveFinished) {
    PNApplication::shared().setFullKeyboardAccessEnabled(true);
    begin();
    window->makeFirstResponder(&trimView());
    window.pressKey(PNRightArrowFunctionKey);
    clock.advance(0.4);
    // 0.4 seconds after the key its run is still open, so this whole drag is ignored: no popover
    // appears and the end stays at 60. After 0.1 seconds more the start of 3 is settled and the
    // same drag works.
    window.drag(atTime(60), atTime(40), [&] { EXPECT_FALSE(trimView().timeIndicatorPopover()); });
    EXPECT_EQ(trimView().selectionEnd(), 60);
    clock.advance(0.1);
    expectTimes(3, 60);
    window.drag(atTime(60), atTime(40));
    expectTimes(3, 40);
}

TEST_F(TrimmingTest, NeedsTrimmableContentAndAStyleWithTrimControls) {
    std::vector<bool> answers;
    // Repeated answers are dropped, so the list holds the changes and not the number of
    // notifications.
    const auto observation = view->observe("canBeginTrimming", PNObserve::Initial, [&] {
        if (answers.empty() || answers.back() != view->canBeginTrimming())
            answers.push_back(view->canBeginTrimming());
    });
    setStyle(Style::Minimal);
    EXPECT_THROW(begin(), PNInternalInconsistencyException);
    setStyle(Style{7});
    begin();
    EXPECT_THAT(results, ElementsAre(Cancelled));
    setStyle(Style::Inline);
    begin();
    window.click(control("Cancel"));
    load(MediaScript::live());
    // True at first, false in Minimal and true after leaving it. The inline trim makes it false
    // while it runs, Cancel makes it true, and live content false again.
    EXPECT_THAT(answers, ElementsAre(true, false, true, false, true, false));
}

TEST_F(TrimmingTest, TheHandlerMayBeginTheNextTrim) {
    // The handler begins a second trim while the first is ending, so the click on Cancel below
    // leaves a trim open. The first result is not recorded.
    view->beginTrimmingWithCompletionHandler([&](auto) {
        view->beginTrimmingWithMaximumDuration({10, 1}, [&](auto result) { results.push_back(result); });
    });
    finishAnimations();
    window.click(control("Cancel"));
    finishAnimations();
    EXPECT_TRUE(control("Trim").isEnabled());
    // A press without movement is enough to apply the limit: the end goes from 60 to 10.
    window.drag(atTime(0), atTime(0));
    window.click(control("Trim"));
    expectTimes(0, 10);
    EXPECT_THAT(results, ElementsAre(Trimmed));
}

TEST_F(TrimmingTest, TheFloatingBarShrinksToItsTrimViewDuringADrag) {
    setStyle(Style::Floating);
    begin();
    // One spot lies on the Cancel button, the other on the bar 13 points away. Both must turn
    // black during the drag, when the bar no longer covers them.
    const Spot corner(control("Cancel"), {2, 10});
    const Spot besideButtons = corner.offsetBy(0, -13);
    const PNColor barColor = window.colorAt(besideButtons);
    window.drag(atTime(0), atTime(10), [&] {
        clock.advance(0.3);
        EXPECT_TRUE(view->prefersUnobscuredContent());
        EXPECT_EQ(window.colorAt(corner), PNColor::blackColor());
        EXPECT_EQ(window.colorAt(besideButtons), PNColor::blackColor());
    });
    finishAnimations();
    // Were the bar black itself, the checks during the drag would pass with the bar still in
    // place.
    EXPECT_NE(barColor, PNColor::blackColor());
    EXPECT_EQ(window.colorAt(besideButtons), barColor);
    EXPECT_FALSE(view->prefersUnobscuredContent());
}

TEST_F(TrimmingTest, TheAudioViewTrimsOverAWaveformThatNeverZooms) {
    host = PNMake<TLAudioView>();
    host->setPlayerController(PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript::audioOnly())));
    window->setContentView(host);
    finishAnimations();
    begin();
    EXPECT_TRUE(trimView().trackViewControllers().at(0)->showsAudioTrackPreview());
    // The handle is held still for two seconds, and the zoom must stay at 1.
    window.drag(atTime(0), atTime(15), [&] {
        clock.advance(2);
        EXPECT_EQ(trimView().zoomFactor(), 1);
    });
    window.pressKey(PNCarriageReturnCharacter);
    expectTimes(15, 60);
    EXPECT_THAT(results, ElementsAre(Trimmed));
    EXPECT_THAT(shownViews<TLTrimView>(*host), ElementsAre());
    EXPECT_TRUE(host->canBeginTrimming());
}

} // namespace
