/*
 * Checks the player view's behaviour with scripted players, mostly on a test clock that the tests
 * move forward by hand. Input goes in through the window, as pointer moves, clicks and keys, and
 * the results are read from the view, its controller and the application. As fades, indicators and
 * full screen depend on timers and animations, a test has to advance the clock or finish the
 * animations before it looks. Other tests cover sheets, archiving, the layout of the picture and
 * the audio view.
 */
#include "platform/media/playback/TLPlayerLayer.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "platform/toolkit/PNCursor.h"
#include "platform/toolkit/PNScreen.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "support/views/PlayerViewTest.h"
#include "telbrin/controls/container/TLControlsContainerViewController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/shared/TLIndicatorView.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// Adds two readings to the shared fixture: the class names of the indicators on show, and the
// opacity of the controls, which unlike showsControlsPane tells a fade in progress from its ends.
class PlayerView : public PlayerViewTest {
protected:
    std::vector<std::string_view> shownIndicators() {
        std::vector<std::string_view> names;
        for (const auto& indicator : shownViews<TLIndicatorView>(*view))
            names.push_back(indicator->className());
        return names;
    }

    double controlsOpacity() { return view->controlsContainerViewController()->view()->alphaValue(); }
};

TEST_F(PlayerView, ControlsFadeThreeSecondsAfterThePointerRests) {
    clock.advance(4);
    EXPECT_EQ(controlsOpacity(), 0);

    // Starts the three seconds afresh. At 2.9 s the controls are still opaque, at 3.1 s they are
    // part way through the fade, and a second later it is over.
    window.moveMouse(*view);
    clock.advance(2.9);
    EXPECT_EQ(controlsOpacity(), 1);
    clock.advance(0.2);
    EXPECT_GT(controlsOpacity(), 0);
    EXPECT_LT(controlsOpacity(), 1);
    EXPECT_TRUE(PNCursor::isHidden());
    clock.advance(1);
    // A timer left running would keep waking a view in which nothing changes.
    EXPECT_FALSE(clock.hasTimers());

    // Over a control the pointer holds the controls up, here for 10 s. Leaving the window hides
    // them without any wait.
    window.moveMouse(control("play/pause"));
    clock.advance(10);
    EXPECT_TRUE(view->showsControlsPane());
    window.moveMouseAway();
    EXPECT_FALSE(view->showsControlsPane());
}

TEST_F(PlayerView, AClickHidesTheControlsAndADragDoesNot) {
    // A press that travels 20 points counts as a drag and must not toggle the controls.
    window.drag(*view, Spot(*view).offsetBy(20, 0));
    EXPECT_TRUE(view->showsControlsPane());
    window.click(*view);
    EXPECT_FALSE(view->showsControlsPane());

    // Forbidding the hiding also brings back the controls that the click above has hidden.
    view->setCanHideControls(false);
    window.click(*view);
    EXPECT_TRUE(view->showsControlsPane());
}

TEST_F(PlayerView, KeysReachTheControllerWithoutBringingUpTheControls) {
    // The percent sign in the second title shows that titles are put on screen as they are and not
    // used as a format.
    load({.chapters = {scriptedChapter("Opening", 0, 20), scriptedChapter("100%d", 20, 40)}});
    window->makeFirstResponder(view.get());
    // Lets the controls fade first, so that the key would be seen to bring them up.
    clock.advance(4);
    window.pressKey('l');
    EXPECT_TRUE(controller().isPlaying());
    EXPECT_FALSE(view->showsControlsPane());

    // Sent along the responder chain, as a menu item would do it. The second chapter is then
    // announced with its number in front.
    view->targetInChainForAction("seekChapterForward:", nullptr)->performAction("seekChapterForward:", nullptr);
    finishAnimations();
    EXPECT_THAT(shownTexts(), Contains("2. 100%d"));
    clock.advance(4);
    window.moveMouse(*view);
    EXPECT_THAT(shownTexts(), Not(Contains("2. 100%d")));
}

TEST_F(PlayerView, IndicatorsStandInForThePictureAndKeepTheControlsUp) {
    view->setPlayer(player = PNMake<ScriptedPlayer>(MediaScript{.isReady = false}));
    // The loading indicator appears between 0.2 and 0.3 s, so a quick load does not make it flash.
    clock.advance(0.2);
    EXPECT_THAT(shownIndicators(), IsEmpty());
    clock.advance(0.1);
    EXPECT_THAT(shownIndicators(), ElementsAre("TLLoadingIndicatorView"));

    // The order matters: the first case fails the item loaded above, which is still not ready,
    // while the other two load media of their own.
    const std::pair<std::function<void()>, std::string_view> cases[] = {
        {[&] { item().fail(); }, "TLUnsupportedContentIndicatorView"},
        {[&] { load(MediaScript::audioOnly()); }, "TLAudioOnlyIndicatorView"},
        {[&] { load({}), item().setExternalPlaybackActive(true); }, "TLExternalPlaybackIndicatorView"},
    };
    for (const auto& [cause, indicator] : cases) {
        cause();
        // Ten seconds are well past the three after which the controls would fade over a picture.
        clock.advance(10);
        EXPECT_THAT(shownIndicators(), ElementsAre(indicator));
        EXPECT_TRUE(view->showsControlsPane());
    }

    view->setPlayer(nullptr);
    EXPECT_THAT(shownIndicators(), IsEmpty());
    EXPECT_FALSE(view->showsControlsPane());
}

TEST_F(PlayerView, RefusesAPlayerThatNotifiesOnAnotherQueue) {
    struct BackgroundPlayer final : TLPlayer {
        PNQueue observationQueue() const override { return PNQueue::global(); }
    };
    // The refusal has to come before anything changes, as the former player must still be in
    // place.
    EXPECT_THROW(view->setPlayer(PNMake<BackgroundPlayer>()), PNGenericException);
    EXPECT_EQ(view->player(), player);
}

TEST_F(PlayerView, PausesWhileItsWindowHasASheet) {
    const auto sheet = PNMake<PNWindow>(DWRect(0, 0, 100, 50));
    // The pass that starts paused shows that closing the sheet does not start a player which was
    // not playing.
    for (const bool wasPlaying : {false, true}) {
        controller().setPlaying(wasPlaying);
        // Lets the change of state take effect before the sheet opens, so that the view sees the
        // right state to restore.
        settle();
        window->beginSheet(sheet);
        finishAnimations();
        EXPECT_FALSE(controller().isPlaying());
        window->endSheet(*sheet);
        finishAnimations();
        EXPECT_EQ(controller().isPlaying(), wasPlaying);
    }
}

TEST_F(PlayerView, ComesBackFromFullScreenToItsPlaceAndItsConstraints) {
    const auto host = PNMake<PNView>();
    window->setContentView(host);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->setShowsFullScreenToggleButton(true);
    host->addSubview(view);
    const PNVisualFormat format({{"view", view}});
    format.activate("H:|-(20)-[view]-(20)-|");
    format.activate("V:|-(10)-[view]-(10)-|");
    window.update();

    // The desktop's panels stay hidden meanwhile, and the host's own wishes come back afterwards.
    using enum PNApplicationPresentationOptions;
    PNApplication& application = PNApplication::shared();
    application.setPresentationOptions(HideDock);
    window.click(control("toggle full screen"));
    // A tenth of a second in, the transition is still running. Both calls below must then be
    // ignored: the view is not yet full screen here, but is so once the animations finish.
    clock.advance(0.1);
    view->enterFullScreen();
    view->exitFullScreen();
    EXPECT_FALSE(view->isFullScreen());
    // The view adds its options to the host's HideDock and does not replace it, which lets it
    // return to exactly that afterwards.
    EXPECT_EQ(application.presentationOptions(), HideDock | HideMenuBar | DisableProcessSwitching);
    finishAnimations();
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_EQ(view->frame().size, window->screen()->frame().size);
    EXPECT_TRUE(control("toggle full screen").isOn());
    EXPECT_EQ(unsigned(application.presentationOptions()), 42U);

    window.click(control("toggle full screen"));
    finishAnimations();
    EXPECT_FALSE(view->isFullScreen());
    EXPECT_EQ(application.presentationOptions(), HideDock);
    // The application object is shared, so the options are put back for the tests that follow.
    application.setPresentationOptions(Default);
    EXPECT_THAT(host->subviews(), ElementsAre(view));
    // A new size shows that the constraints are active again: 800 - 2 * 20 = 760 and 400 - 2 * 10
    // = 380.
    window->setContentSize({800, 400});
    window.update();
    EXPECT_EQ(view->frame(), DWRect(20, 10, 760, 380));
}

TEST_F(PlayerView, LeavesNothingBehindWhenItsWindowGoesDuringFullScreen) {
    std::weak_ptr<TLPlayerView> weakView;
    {
        const auto other = PNMake<TLPlayerView>();
        // Declared after the view and so destroyed first, while the view is still in full screen.
        const TestWindow otherWindow(other);
        weakView = other;
        other->enterFullScreen();
        finishAnimations();
    }
    // Gives whatever closing the window has set off the chance to end and let go of the view.
    finishAnimations();
    EXPECT_TRUE(weakView.expired());
    EXPECT_EQ(PNApplication::shared().presentationOptions(), PNApplicationPresentationOptions::Default);
}

TEST_F(PlayerView, ArchivesItsSettingsAndKeepsItsLayout) {
    setStyle(Style::Floating);
    view->setVideoGravity(TLLayerVideoGravityResize);
    view->setCanHideControls(false);
    view->setSlowMotionTimeRange({{1, 4}, {1, 2}});
    // The tiny last margin would be lost if archiving rounded its numbers to a few decimals.
    view->setFloatingPlaybackControlsMargin({1, 2, 3, 1e-5});

    const auto copy = PNKeyedUnarchiver::unarchiveObject<TLPlayerView>(PNKeyedArchiver::archivedData(view));
    ASSERT_NE(copy, nullptr);
    for (const char* key : {"controlsStyle", "videoGravity", "canHideControls", "slowMotionTimeRange",
                            "floatingPlaybackControlsMargin", "playerLayerLayoutMode"})
        EXPECT_EQ(copy->valueForKeyPath(key), view->valueForKeyPath(key)) << key;
    // The view's inner subviews stay out of the archive. The resize below shows that archiving did
    // not disturb the layout of the view it was made from.
    EXPECT_THAT(copy->subviews(), IsEmpty());

    window->setContentSize({800, 400});
    window.update();
    EXPECT_EQ(view->contentOverlayView()->frame(), view->bounds());
}

// Answers yes to wantsPlayerLayerLayout, for the test of the layout modes, and gives access to the
// picture's layer, which it takes to exist.
class LayingOutPlayerView final : public TLPlayerView {
    PN_OBJECT(LayingOutPlayerView, TLPlayerView);

public:
    bool wantsPlayerLayerLayout() const override { return true; }
    LMLayer& playerLayer() { return *valueForKeyPath("playerLayer").as<LMLayer*>(); }
};

TEST_F(PlayerView, PlacesThePictureByItsLayoutMode) {
    using enum TLPlayerLayerLayoutMode;
    const auto custom = PNMake<LayingOutPlayerView>();
    TestWindow square(custom, {1000, 1000});
    custom->setFixedPlayerLayerSize({320, 240});
    custom->setPlayer(PNMake<ScriptedPlayer>(MediaScript{.size = {800, 400}}));

    // Frames are centred in 1000 x 1000 for a picture of 800 x 400. Fitting scales by 1.25 to 1000
    // x 500 and leaves 250 below, filling scales by 2.5 to 2000 x 1000 and starts at -500. The
    // fixed 320 x 240 starts at (1000 - 320) / 2 = 340 and 380. A value outside the enumeration
    // gives an empty frame.
    const std::pair<TLPlayerLayerLayoutMode, DWRect> cases[] = {
        {NaturalSize, {100, 300, 800, 400}},    {AspectFit, {0, 250, 1000, 500}},
        {AspectFill, {-500, 0, 2000, 1000}},    {FillBounds, {0, 0, 1000, 1000}},
        {PanoramicStretch, {0, 0, 1000, 1000}}, {FixedSize, {340, 380, 320, 240}},
        {TLPlayerLayerLayoutMode(7), {}},
    };
    for (const auto& [mode, frame] : cases) {
        custom->setPlayerLayerLayoutMode(mode);
        square.update();
        // The presentation value is what is on screen at the moment, so this also shows that a
        // plain change of mode is not animated.
        EXPECT_EQ(custom->playerLayer().presentationValue("bounds").as<DWRect>().size, frame.size);
        EXPECT_EQ(custom->playerLayer().frame(), frame);
        EXPECT_EQ(custom->playerLayer().meshTransform().has_value(), mode == PanoramicStretch);
    }

    // Through the animator the change takes time. It starts from the empty frame of the last case,
    // so that case has to stay last: half way from 0 to 1000 the width is about 500.
    custom->animator().setPlayerLayerLayoutMode(FillBounds);
    clock.advance(0.125);
    EXPECT_NEAR(custom->playerLayer().presentationValue("bounds").as<DWRect>().width(), 500, 50);
}

TEST_F(PlayerView, TheAudioViewDrivesItsControllerAndArchivesItsMenu) {
    const auto audioView = PNMake<TLAudioView>();
    TestWindow audioWindow(audioView, {480, 98});
    audioView->setPlayerController(PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript::audioOnly())));
    audioWindow.update();

    audioWindow.click(shownView(*audioView, "play/pause"));
    EXPECT_TRUE(audioView->playerController()->isPlaying());
    audioWindow.click(shownView(*audioView, "mute"));
    EXPECT_EQ(audioView->playerController()->volume(), 0);
    audioWindow.pressKey('k');
    EXPECT_FALSE(audioView->playerController()->isPlaying());
    // Converts each control's bounds to the audio view's coordinates, since controls may be
    // nested, and checks that none sticks out at 480 x 98.
    for (const auto& control : shownViews<PNControl>(*audioView))
        EXPECT_TRUE(audioView->bounds().contains(control->convertRectToView(control->bounds(), audioView.get())));

    for (const auto appearance : {PNAppearanceNameLight, PNAppearanceNameDark}) {
        audioWindow->setAppearance(PNAppearance::named(appearance));
        // The bar has to stand out from the background 12 points away in both appearances, by more
        // than 0.1 in colour.
        const Spot bar(shownView(*audioView, "timeline"));
        EXPECT_FALSE(isCloseTo(audioWindow.colorAt(bar), audioWindow.colorAt(bar.offsetBy(0, 12)), 0.1)) << appearance;
    }

    audioView->setActionPopUpButtonMenu(PNMake<PNMenu>("More"));
    const auto copy = PNKeyedUnarchiver::unarchiveObject<TLAudioView>(PNKeyedArchiver::archivedData(audioView));
    EXPECT_EQ(copy->actionPopUpButtonMenu()->title(), "More");
}

} // namespace
