/*
 * Works the playback controls of a player view with the mouse, the scroll wheel and the keys, and
 * checks both what they show and what they do to the controller and the player. A test chooses a
 * controls style or loads scripted content, finds a control by its label or type, acts on it and
 * lets the clock or the animations run before it looks. Several tests are about the floating panel
 * itself: its place, its height, its buttons and the way the focus goes round it.
 */
#include "platform/toolkit/controls/PNMenu.h"
#include "support/toolkit/MenuRows.h"
#include "support/views/PlayerViewTest.h"
#include "telbrin/controls/playback/TLMinimalPlaybackControlsViewController.h"
#include "telbrin/controls/widgets/TLCircularProgressIndicator.h"
#include "telbrin/controls/widgets/TLScrubber.h"
#include "telbrin/controls/widgets/TLSlowMotionSlider.h"
#include "telbrin/controls/widgets/TLVolumeButton.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

namespace {

using PlaybackControls = PlayerViewTest;

MediaScript featureFilm() {
    return {.chapters = {scriptedChapter("Opening", 0, 20), scriptedChapter("Chase", 20, 40)},
            .audioOptions = {scriptedOption(TLMediaTypeAudio, "English", "en"),
                             scriptedOption(TLMediaTypeAudio, "French", "fr")},
            .legibleOptions = {scriptedOption(TLMediaTypeSubtitle, "German", "de")}};
}

TEST_F(PlaybackControls, EveryStylePlaysAndPausesAndShowsWhichItIs) {
    for (const Style style : {Style::Inline, Style::Floating, Style::Minimal}) {
        setStyle(style);
        window.click(control("Play/pause"));
        settle();
        EXPECT_EQ(player->rate(), 1);

        // A set that comes to a player which is playing already.
        setStyle(Style::None);
        setStyle(style);
        EXPECT_TRUE(control("Play/pause").isOn());
        window.click(control("Play/pause"));
        settle();
        EXPECT_EQ(player->rate(), 0);
        EXPECT_FALSE(control("Play/pause").isOn());
    }
}

TEST_F(PlaybackControls, TheTimelineFollowsAndSeeks) {
    controller().play();
    clock.advance(10.3);
    // Elapsed time is rounded down and the rest rounded up to match: 10.3 of 60 seconds show as
    // 0:10, and the 49.7 left as 0:50.
    EXPECT_THAT(shownTexts(), ElementsAre("0:10", "-0:50"));

    auto& scrubber = control<TLScrubber>("Timeline");
    // The player stands still while the knob is held and goes on at rate 1 after the release.
    // Dropping the knob at the middle of the 60 seconds gives 30.
    window.drag({scrubber, scrubber.cell()->knobRect().center()}, scrubber, [&] { EXPECT_EQ(player->rate(), 0); });
    finishAnimations();
    EXPECT_NEAR(controller().currentTime(), 30, 0.6);
    EXPECT_EQ(player->rate(), 1);

    window.click(control("Show duration"));
    EXPECT_THAT(shownTexts(), ElementsAre("0:30", "1:00"));
    // A new view takes over the choice, so it reaches beyond this one. The next line puts it back,
    // or later tests would start with the duration shown.
    EXPECT_TRUE(PNMake<TLPlayerView>()->showsDurationInsteadOfRemainingTime());
    view->setShowsDurationInsteadOfRemainingTime(false);
}

TEST_F(PlaybackControls, TheFloatingPanelOffersWhatSuitsTheContent) {
    setStyle(Style::Floating);
    const char* timeToggle = "Show duration";
    EXPECT_THAT(shownButtons(), ElementsAre("Mute", "Full volume", "Rewind", "Play/pause", "Fast forward", timeToggle));

    view->setShowsFrameSteppingButtons(true);
    load({.hasAudio = false});
    EXPECT_THAT(shownButtons(), ElementsAre("Step back one frame", "Play/pause", "Step forward one frame", timeToggle));
    window.click(control("Step forward one frame"));
    EXPECT_THAT(item().takeSteps(), ElementsAre(1));

    load({.duration = PNInfinity, .hasAudio = false});
    EXPECT_THAT(shownButtons(),
                ElementsAre("Skip back 30 seconds", "Play/pause", "Skip forward to the live broadcast"));
    EXPECT_THAT(shownTexts(), ElementsAre("Live broadcast"));
}

TEST_F(PlaybackControls, ScanButtonsLatchOnAClickAndReturnAfterAHold) {
    // Starting halfway through a long item leaves room to scan both ways without reaching an end.
    load({.duration = 6000});
    setStyle(Style::Floating);
    item().setTime(3000);
    const auto press = [&](const char* label, double seconds) {
        window.mouseDown(control(label));
        clock.advance(seconds);
        const double rateWhileHeld = controller().rate();
        window.mouseUp();
        return std::pair(rateWhileHeld, controller().rate());
    };

    // 0.7 seconds count as a hold, and the former rate of 0 returns. 0.2 seconds are a click,
    // which latches 2 and, on the second click, 5. The hold on Rewind then ends at plain playing,
    // 1, and not at the latched 5.
    EXPECT_EQ(press("Fast forward", 0.7), std::pair(2.0, 0.0));
    EXPECT_EQ(press("Fast forward", 0.2), std::pair(2.0, 2.0));
    EXPECT_EQ(press("Fast forward", 0.2), std::pair(2.0, 5.0));
    EXPECT_THAT(shownTexts(), Contains("5×"));
    EXPECT_EQ(press("Rewind", 0.7), std::pair(-2.0, 1.0));

    window.mouseDown(control("Rewind"));
    window.send({.type = PNEventType::Pressure, .pressure = 1, .stage = 2});
    EXPECT_EQ(controller().rate(), -60);
    window.mouseUp();
    EXPECT_EQ(controller().rate(), 1);
}

TEST_F(PlaybackControls, MenusPickChaptersSoundAndSubtitles) {
    load(featureFilm());
    const auto choose = [&](const char* button, const char* title) {
        // The second step looks up the menu when it runs, since none is open until the first step
        // has clicked the button.
        window.script(
            {[&] { window.click(control(button)); }, [&] { window.click(*menuRow(*PNMenu::openMenu(), title)); }});
        finishAnimations();
    };

    choose("Chapters", "Chase");
    EXPECT_NEAR(controller().currentTime(), 20, 0.1);
    choose("Audio and subtitles", "French");
    EXPECT_EQ(controller().currentAudioMediaSelectionOption()->displayName(), "French");
    choose("Audio and subtitles", "German");
    EXPECT_EQ(controller().currentLegibleMediaSelectionOption()->displayName(), "German");
    choose("Audio and subtitles", "Auto (Recommended)");
}

TEST_F(PlaybackControls, TheControlsStayUnderAnOpenMenu) {
    load(featureFilm());
    window.moveMouse(control("Audio and subtitles"));
    // The ten seconds pass while the menu is open, and the controls must outlast them; once Escape
    // has closed it, four seconds are enough for them to go.
    window.script({[&] { window.click(control("Audio and subtitles")); },
                   [&] { window.moveMouse(*menuRow(*PNMenu::openMenu(), "German")); }, [&] { clock.advance(10); },
                   [&] { EXPECT_TRUE(view->showsControlsPane()); }, [&] { window.pressKey(PNEscapeCharacter); }});
    clock.advance(4);
    EXPECT_FALSE(view->showsControlsPane());
}

TEST_F(PlaybackControls, AMenuClosesWhenItsSetIsReplaced) {
    load(featureFilm());
    window.script({[&] { window.click(control("Chapters")); }, [&] { setStyle(Style::Minimal); }});
    EXPECT_EQ(PNMenu::openMenu(), nullptr);
}

TEST_F(PlaybackControls, TheVolumePopUpChangesTheVolumeAndHoldsTheControls) {
    auto& button = control<TLVolumeButton>("Mute");
    // Sampled before the pop-up appears, so the same colour afterwards shows that the pop-up
    // leaves the glyph as it was.
    const PNColor glyph = window.colorAt({button, {4, 8}});
    window.moveMouse(button);
    ASSERT_NE(button.volumeSlider(), nullptr);
    EXPECT_TRUE(isCloseTo(window.colorAt({button, {4, 8}}), glyph));
    // The pop-up spans the button, and its panel starts just above it.
    const DWRect buttonOnScreen = button.convertRectToScreen(button.bounds());
    ASSERT_EQ(window->childWindows().size(), 1U);
    // The pop-up is 22 wide and centred, hence the 11. It starts 1 above the button's lower edge
    // and ends 1 + 76 = 77 above its upper edge; the slider begins at 3 and with its 64 ends at
    // 67, inside it.
    EXPECT_EQ(window->childWindows().at(0)->frame(),
              DWRect(buttonOnScreen.midX() - 11, buttonOnScreen.minY() + 1, 22, buttonOnScreen.height() + 76));
    const DWRect sliderOnScreen = button.volumeSlider()->convertRectToScreen(button.volumeSlider()->bounds());
    EXPECT_EQ(sliderOnScreen.minY(), buttonOnScreen.maxY() + 3);
    EXPECT_EQ(sliderOnScreen.height(), 64);
    window.click(*button.volumeSlider());
    const double chosen = controller().volume();
    EXPECT_NEAR(chosen, 0.5, 0.05);
    window.scroll(*button.volumeSlider(), 0, 10);
    EXPECT_NEAR(controller().volume(), chosen + 0.1, 0.001);

    window.click(button);
    EXPECT_EQ(controller().volume(), 0);
    window.click(button);
    EXPECT_NEAR(controller().volume(), chosen + 0.1, 0.001);

    window.moveMouse(*button.volumeSlider());
    clock.advance(10);
    EXPECT_TRUE(view->showsControlsPane());

    window.moveMouse(*view);
    finishAnimations();
    EXPECT_EQ(button.volumeSlider(), nullptr);

    // The pop-up gives up its hold also when its set goes.
    window.moveMouse(button);
    setStyle(Style::Minimal);
    EXPECT_TRUE(window->childWindows().empty());
    window.moveMouseAway();
    clock.advance(4);
    EXPECT_FALSE(view->showsControlsPane());
}

TEST_F(PlaybackControls, UnmutingUndoesAVolumeThatWasTurnedDownByOtherMeans) {
    controller().setVolume(0.6);
    // Leaving and returning brings a new set, which has to pick up 0.6 on its own, as the volume
    // then goes to 0 through the controller and not by a click.
    setStyle(Style::None);
    setStyle(Style::Inline);
    controller().setVolume(0);
    window.click(control("Mute"));
    EXPECT_NEAR(controller().volume(), 0.6, 0.001);
}

TEST_F(PlaybackControls, TheRingShowsProgressWithinATrim) {
    setStyle(Style::Minimal);
    // Progress is counted inside the trim: (25 - 20) / (40 - 20) = 0.25, or 90 degrees, so 45 lies
    // in the filled part and 135 beyond it.
    controller().setMinTime(20);
    controller().setMaxTime(40);
    item().setTime(25);
    controller().play();
    finishAnimations();

    const auto ring = shownViews<TLCircularProgressIndicator>(*view).at(0);
    // Angles start at the point x = 32, y = 60.5, and 90 degrees lies at x = 60.5, y = 32, on a
    // circle of radius 28.5 about the centre.
    const auto colorAt = [&](double degrees) {
        const double angle = degrees * M_PI / 180;
        return window.colorAt({*ring, {32 + 28.5 * std::sin(angle), 32 + 28.5 * std::cos(angle)}});
    };
    // Opaque greys: the picture behind does not show through.
    EXPECT_TRUE(isCloseTo(colorAt(45), PNColor(140 / 255.0, 140 / 255.0, 140 / 255.0)));
    EXPECT_TRUE(isCloseTo(colorAt(135), PNColor(30 / 255.0, 30 / 255.0, 30 / 255.0)));
}

TEST_F(PlaybackControls, TheFloatingPanelKeepsItsDraggedPlaceWithinTheMargins) {
    setStyle(Style::Floating);
    EXPECT_EQ(panel()->frame().size, (DWSize{440, 75}));
    EXPECT_EQ(panel()->frame().minX(), 100);

    const Spot grip(*panel(), {5, 38});
    // The way to the left is far longer than the room there, so the panel stops at x = 8.
    window.drag(grip, grip.offsetBy(-500, 100));
    const DWRect dragged = panel()->frame();
    EXPECT_EQ(dragged.minX(), 8);
    EXPECT_NEAR(dragged.minY(), 148, 1);

    // The margin adds to the fixed distance of 8: 30 + 8 = 38. It is cleared again because the
    // last check expects the dragged frame.
    view->setFloatingPlaybackControlsMargin({.left = 30});
    finishAnimations();
    EXPECT_EQ(panel()->frame().minX(), 38);
    view->setFloatingPlaybackControlsMargin({});

    view->showEditControlsViewController(PNMake<TLMinimalPlaybackControlsViewController>());
    finishAnimations();
    EXPECT_EQ(panel()->frame().center(), view->bounds().center());
    view->hideEditControlsViewController();
    finishAnimations();
    EXPECT_EQ(panel()->frame(), dragged);
}

TEST_F(PlaybackControls, FloatingButtonsLeaveAsTheWindowNarrowsAndReturn) {
    view->setShowsFullScreenToggleButton(true);
    view->setCanZoomHorizontally(true);
    view->setActionPopUpButtonMenu(PNMake<PNMenu>());
    load(featureFilm());
    setStyle(Style::Floating);
    // Sets the window's width, checks that the shown buttons lie inside the panel and do not
    // overlap, and gives back their labels. Frames are converted to the panel's coordinates so
    // that they can be compared.
    const auto buttonsAt = [&](double width) {
        window->setContentSize({width, 360});
        finishAnimations();
        const auto shown = shownViews<PNButton>(*view);
        for (const auto& button : shown) {
            const DWRect frame = button->convertRectToView(button->bounds(), panel().get());
            EXPECT_TRUE(panel()->bounds().contains(frame)) << button->accessibilityLabel() << " at " << width;
            for (const auto& other : shown)
                EXPECT_TRUE(other == button ||
                            !frame.intersects(other->convertRectToView(other->bounds(), panel().get())))
                    << button->accessibilityLabel() << " at " << width;
        }
        return shownButtons();
    };

    const auto wide = buttonsAt(640);
    EXPECT_THAT(wide, IsSupersetOf({"Chapters", "More actions", "Full screen", "Mute"}));
    const auto middling = buttonsAt(390);
    EXPECT_LT(middling.size(), wide.size());
    EXPECT_THAT(middling, Contains("Full screen"));
    EXPECT_THAT(buttonsAt(260), Not(Contains("Mute")));
    EXPECT_THAT(buttonsAt(100), IsSupersetOf({"Rewind", "Play/pause", "Fast forward"}));
    // Widening gives the same buttons as before, so the choice depends on the width and not on the
    // way there.
    EXPECT_EQ(buttonsAt(390), middling);
    EXPECT_EQ(buttonsAt(640), wide);
}

class SlowMotionHost final : public TLPlayerViewSlowMotionDelegate {
public:
    virtual ~SlowMotionHost() = default;
    std::optional<KNTime> userInterfaceTimeForPlayerItemTime(TLPlayerView&, const KNTime& time) override {
        // Interface time is half of the item's, so 60 seconds show as a timeline of 30, while a
        // normalized time of 1 stands for 60 seconds of the item.
        return time * 0.5;
    }
    std::optional<KNTime> playerItemTimeForNormalizedTime(TLPlayerView&, const KNTime& time) override {
        return time * 60;
    }
};

TEST_F(PlaybackControls, TheSlowMotionSliderEditsTheHostsRange) {
    const auto host = std::make_shared<SlowMotionHost>();
    view->setSlowMotionDelegate(host);
    // Dividing by the duration of 60 puts the start at 12 / 60 = 0.2, where the drag below takes
    // hold of the first handle.
    view->setSlowMotionTimeRange(
        TLNormalizedSlowMotionTimeRangeFromAssetSlowMotionTimeRange({{12, 1}, {18, 1}}, {60, 1}));
    setStyle(Style::Floating);
    EXPECT_EQ(panel()->frame().height(), 99);
    EXPECT_EQ(control<TLScrubber>("Timeline").maxValue(), 30);

    // The first handle pushes the second along.
    const auto slider = shownViews<TLSlowMotionSlider>(*view).at(0);
    const double width = slider->bounds().width();
    window.drag({*slider, {0.2 * width, 4}}, {*slider, {0.7 * width, 4}});
    finishAnimations();
    // The handle was dropped at 0.7, past the old end of the range, so the range is empty there
    // and the player went to 0.7 * 60 = 42.
    EXPECT_NEAR(view->slowMotionTimeRange().start.seconds(), 0.7, 0.01);
    EXPECT_TRUE(view->slowMotionTimeRange().isEmpty());
    EXPECT_NEAR(controller().currentTime(), 42, 0.6);

    view->setSlowMotionTimeRange(KNTimeRange::invalid());
    finishAnimations();
    EXPECT_EQ(panel()->frame().height(), 75);
}

TEST_F(PlaybackControls, APanelThatGrowsOnEnteringAWindowLeavesItsSizeAlone) {
    const auto other = PNMake<TLPlayerView>();
    other->setControlsStyle(Style::Floating);
    // Set before there is a window, so the panel grows to 99 as it enters one; that growth must
    // not reach the view's own 640 by 360.
    other->setSlowMotionTimeRange({{1, 4}, {1, 4}});
    const TestWindow otherWindow(other, {640, 360});
    EXPECT_EQ(other->frame().size, (DWSize{640, 360}));
    EXPECT_EQ(shownViews<TLMovableView>(*other).at(0)->frame().size, (DWSize{440, 99}));
}

TEST_F(PlaybackControls, TabGoesRoundTheFloatingPanelAndSpaceWorksEitherWay) {
    setStyle(Style::Floating);
    window->makeFirstResponder(view.get());
    window.pressKey(' ');
    EXPECT_TRUE(controller().isPlaying());

    std::vector<std::string> order;
    // Seven presses go once round the panel and end at Play/pause, so the space key below pauses
    // from that button, while the one above was pressed with the view itself in focus.
    for (int press = 0; press < 7; ++press) {
        window.pressKey(PNTabCharacter);
        order.push_back(dynamic_cast<PNView&>(*window->firstResponder()).accessibilityLabel());
    }
    EXPECT_THAT(order,
                ElementsAre("Fast forward", "Timeline", "Mute", "Volume", "Full volume", "Rewind", "Play/pause"));
    window.pressKey(' ');
    EXPECT_FALSE(controller().isPlaying());
    window.click(*view);
}

} // namespace
