/*
 * Tests the player view as a user meets it: xdotool moves the pointer and presses keys in a real
 * window, and the result is read from a screenshot, the recorded sound or the controller. The show
 * method prepares the view and waits for the first picture, after which a test finds its controls
 * by label. Input is handled some time after it is sent, so checks poll until the desktop has
 * caught up. The last test runs the example program as a separate process and judges it by its
 * exit status and the pictures it saves.
 */
#include "platform/graphics/DWImage.h"
#include "platform/runtime/PNClock.h"
#include "platform/toolkit/PNScreen.h"
#include "support/media/MediaFixtures.h"
#include "support/media/SoundRecorder.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/controls/container/TLMovableView.h"
#include "telbrin/controls/widgets/TLScrubber.h"
#include "telbrin/controls/widgets/TLVolumeButton.h"
#include "telbrin/playback/TLMediaSelection.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gtest/gtest.h>

namespace {

class PlayerViewOnDesktop : public testing::Test {
protected:
    void show(TLPlayerViewControlsStyle style, Fixture fixture = Fixture::Feature) {
        view->setControlsStyle(style);
        view->setShowsFullScreenToggleButton(true);
        // Keeps the controls in place however long a test takes; the test for hiding turns this
        // back on.
        view->setCanHideControls(false);
        view->setPlayer(PNMake<TLPlayer>(fixtureURL(fixture)));
        window = desktop.showWindow(view);
        // Waits for frame 0 to be visible on the screen, since a window can exist before its
        // picture is drawn.
        ASSERT_TRUE(waitUntil([&] { return shownFrame() == 0 && controller().canSeek(); }));
    }

    TLPlayerController& controller() { return *view->playerController(); }

    /// Waits for the control to show.
    std::shared_ptr<PNView> control(std::string_view label) {
        // Throws because a function that returns a value can't use ASSERT; the test framework
        // reports the exception as a failure. The layout pass gives the control its final place
        // before a click is aimed at it, and the lookup is repeated after it.
        if (!waitUntil([&] { return shownView(*view, label) != nullptr; }))
            throw std::runtime_error("No control shows with the label " + std::string(label));
        view->layoutSubtreeIfNeeded();
        return shownView(*view, label);
    }

    /// The number in the picture that the X server shows.
    int shownFrame() {
        // View coordinates count from the bottom of the screen and pixel rows from the top: on a
        // screen 768 high, a video whose upper edge is at 700 starts at row 68. The result is -1
        // if the video is empty or partly off the screen, where reading its pixels would leave the
        // image. Waits for a frame number simply go on in that case.
        const auto screen = desktop.screenshot();
        const DWRect video = view->convertRectToScreen(view->videoBounds());
        const DWPixelRect area{int(video.minX()), screen->height() - int(video.maxY()), int(video.width()),
                               int(video.height())};
        if (video.isEmpty() || !screen->pixels().bounds().rect().contains(area.rect()))
            return -1;
        return frameNumber(screen->pixels().address(area.x, area.y), screen->pixels().bytesPerRow, area.width,
                           area.height);
    }

    void resizeWindow(int width) { desktop.xdotool({"getactivewindow", "windowsize", std::to_string(width), "360"}); }

    // The order matters: the servers exist before the view and the window, and are destroyed after
    // them.
    PrivateSoundServer soundServer;
    TestDesktop desktop;
    std::shared_ptr<TLPlayerView> view = PNMake<TLPlayerView>();
    std::shared_ptr<PNWindow> window;
};

TEST_F(PlayerViewOnDesktop, PlaysPausesAndScrubsWithThePictureFollowing) {
    show(TLPlayerViewControlsStyle::Inline);
    const SoundRecorder speakers;
    desktop.click(control("Play/pause"));
    EXPECT_TRUE(waitUntil([&] { return shownFrame() > 10 && speakers.peak() > 0.3; }));
    desktop.pressKey("space");
    EXPECT_TRUE(waitUntil([&] { return !controller().isPlaying() && speakers.peak() < 0.01; }));

    const auto scrubber = control("Timeline");
    const auto dragTo = [&](double fraction) {
        // The fraction is copied because the returned step runs after dragTo has ended. The
        // fixture has 360 frames, so 0.75 of the width should show a frame within 8 of 270.
        return [&, fraction] {
            desktop.moveMouse({*scrubber, {fraction * scrubber->bounds().width(), 8}});
            return std::fabs(shownFrame() - fraction * 360) < 8;
        };
    };
    EXPECT_TRUE(desktop.whileHolding(scrubber, {dragTo(0.75), dragTo(0.25)}));
}

TEST_F(PlayerViewOnDesktop, StepsAndScans) {
    view->setShowsFrameSteppingButtons(true);
    show(TLPlayerViewControlsStyle::Floating, Fixture::LongMovie);
    desktop.click(control("Step forward one frame"));
    EXPECT_TRUE(waitUntil([&] { return shownFrame() > 0; }));
    const int frame = shownFrame();
    desktop.pressKey("Right");
    EXPECT_TRUE(waitUntil([&] { return shownFrame() > frame; }));

    // The scan buttons are looked up after the stepping buttons have been turned off.
    view->setShowsFrameSteppingButtons(false);
    desktop.moveMouse(control("Fast forward"));
    // The press and the release are sent separately, as scanning lasts for as long as the button
    // is held. Frame 90 is 3 s into the film.
    desktop.xdotool({"mousedown", "1"});
    EXPECT_TRUE(waitUntil([&] { return controller().rate() == 2 && shownFrame() > 90; }));
    desktop.xdotool({"mouseup", "1"});
    EXPECT_TRUE(waitUntil([&] { return !controller().isPlaying(); }));
}

TEST_F(PlayerViewOnDesktop, PicksAChapterSoundSubtitlesAndTheVolume) {
    show(TLPlayerViewControlsStyle::Inline);
    const SoundRecorder speakers;
    ASSERT_TRUE(desktop.chooseFromMenu(control("Chapters"), "Two"));
    EXPECT_TRUE(waitUntil([&] { return shownFrame() == 120; })) << shownFrame();

    controller().setLooping(true);
    controller().play();
    ASSERT_TRUE(desktop.chooseFromMenu(control("Audio and subtitles"), "French"));
    EXPECT_TRUE(waitUntil([&] { return std::fabs(speakers.frequency() - 880) < 20; }));

    ASSERT_TRUE(desktop.chooseFromMenu(control("Audio and subtitles"), "Off"));
    EXPECT_TRUE(
        waitUntil([&] { return controller().currentLegibleMediaSelectionOption() == TLMediaSelectionOffOption(); }));

    const auto button = std::dynamic_pointer_cast<TLVolumeButton>(control("Mute"));
    desktop.moveMouse(button);
    // The slider has a window of its own, which must have been painted before it can take a click.
    ASSERT_TRUE(
        waitUntil([&] { return button->volumeSlider() && button->volumeSlider()->window()->paintedPixelCount() > 0; }));
    desktop.click(button->volumeSlider());
    // Measured on the recorded sound, so it covers the way from the slider to the output.
    EXPECT_TRUE(waitUntil([&] { return std::fabs(speakers.peak() - 0.25) < 0.05; })) << speakers.peak();

    // It is the same pop-up that is still open when the pointer has gone back to the button, and after a drag that
    // ends far away it closes.
    const auto slider = button->volumeSlider();
    desktop.click(button);
    EXPECT_TRUE(waitUntil([&] { return slider->doubleValue() == 0; }));
    // The pointer is let go well outside the slider, and the volume still stops at exactly 1.
    desktop.drag(slider, Spot(slider).offsetBy(-100, 100));
    EXPECT_TRUE(waitUntil([&] { return controller().volume() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return window->childWindows().empty(); }));
}

TEST_F(PlayerViewOnDesktop, TheFloatingPanelMovesAndAdaptsToTheWindow) {
    show(TLPlayerViewControlsStyle::Floating);
    const auto panel = shownViews<TLMovableView>(*view).at(0);
    const DWRect before = panel->frame();
    const Spot grip(*panel, {5, 38});
    desktop.drag(grip, grip.offsetBy(-40, 100));
    // The panel has to follow the pointer by the same distance, with its size unchanged.
    EXPECT_TRUE(waitUntil([&] { return panel->frame() == before.offsetBy(-40, 100); })) << panel->frame().description();

    // A narrow window drops some controls and keeps others: the full screen button goes while
    // rewind stays, and widening brings the former back.
    resizeWindow(280);
    EXPECT_TRUE(waitUntil([&] { return !shownView(*view, "Full screen") && shownView(*view, "Rewind"); }));
    resizeWindow(640);
    EXPECT_TRUE(waitUntil([&] { return shownView(*view, "Full screen") && shownView(*view, "Chapters"); }));
}

TEST_F(PlayerViewOnDesktop, EntersAndLeavesFullScreen) {
    show(TLPlayerViewControlsStyle::Inline);
    desktop.click(control("Full screen"));
    ASSERT_TRUE(waitUntil([&] { return view->isFullScreen() && view->window()->isKeyWindow(); }));
    // While full screen, the view sits in another window, so view->window() and the fixture's
    // window are different objects here.
    EXPECT_TRUE(waitUntil([&] { return view->window()->frame() == window->screen()->frame() && shownFrame() == 0; }));
    // Above the desktop's panels, also when another window has the keyboard.
    const std::string fullScreenWindow = std::to_string(std::stol(desktop.xdotool({"getactivewindow"})));
    EXPECT_TRUE(waitUntil([&] {
        return runProgram({"xprop", "-id", fullScreenWindow, "_NET_WM_STATE"}).output.find("_NET_WM_STATE_ABOVE") !=
               std::string::npos;
    }));

    desktop.pressKey("Escape");
    ASSERT_TRUE(waitUntil([&] { return !view->isFullScreen() && window->isKeyWindow(); }));
    EXPECT_EQ(window->contentView(), view);
    // No click comes first, so this also checks that the view has the keyboard again.
    desktop.pressKey("space");
    EXPECT_TRUE(waitUntil([&] { return shownFrame() > 0; }));
}

TEST_F(PlayerViewOnDesktop, ControlsHideAfterThreeSecondsAndReturnWithThePointer) {
    show(TLPlayerViewControlsStyle::Inline);
    view->setCanHideControls(true);
    const Spot bar(*view, {12, 20});
    // Tells the bar from the picture by colour: at this spot the bar is dark, and the picture
    // behind it is brighter.
    const auto barShows = [&] { return desktop.colorAt(bar).red() < 0.7; };

    // Taken before the pointer moves, so the measured time can't come out shorter than the real
    // wait.
    const double start = PNClock::now();
    desktop.moveMouse(view);
    EXPECT_TRUE(waitUntil(barShows));
    EXPECT_TRUE(waitUntil([&] { return !barShows(); }));
    EXPECT_GT(PNClock::now() - start, 3);
    // Goes to a slightly different spot, because a pointer that stays where it is causes no
    // motion.
    desktop.moveMouse(Spot(view).offsetBy(5, 5));
    EXPECT_TRUE(waitUntil(barShows));
}

TEST(ExamplePlayer, ReportsTheOutcomeInItsExitStatus) {
    const std::string player = buildPath("bin/telbrin-player");
    const std::string movie = fixturePath(Fixture::Movie);
    const std::string directory = makeTemporaryDirectory();
    const std::string png = directory + "/window.png";
    const auto savedPicture = [&](const std::string& path) {
        const std::string bytes = readFile(path);
        return DWImage::imageWithData(PNData(bytes.begin(), bytes.end()));
    };

    EXPECT_EQ(runProgram({player, "--size", "480x270", "--screenshot", png, movie}).status, 0);
    EXPECT_EQ(savedPicture(png)->width(), 480);
    EXPECT_EQ(frameNumber(*savedPicture(png)), 0);

    // A movie that can't be opened still leaves a picture, in plain dark grey, along with status 1
    // and the file's name in the error output.
    const std::string failed = directory + "/failed.png";
    const ProgramResult failure = runProgram({player, "--screenshot", failed, png + ".missing"});
    EXPECT_EQ(failure.status, 1);
    EXPECT_NE(failure.errors.find("window.png.missing"), std::string::npos);
    EXPECT_TRUE(isCloseTo(savedPicture(failed)->colorAt(20, 20), {0.2, 0.2, 0.2}));

    // Status 2 stands for wrong arguments: no movie, a size that is not a number, and an unknown
    // set of controls.
    for (const std::vector<std::string>& arguments :
         {std::vector{player}, {player, "--size", "wide", movie}, {player, "--controls", "all", movie}})
        EXPECT_EQ(runProgram(arguments).status, 2);

    TestDesktop desktop;
    ChildProcess running({player, "--play", movie});
    const std::string id =
        desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(running.id())});
    // The search may print several windows, one on each line, and the first is used. Closing it by
    // hand counts as success.
    desktop.xdotool({"windowactivate", "--sync", id.substr(0, id.find('\n')), "key", "alt+F4"});
    EXPECT_EQ(running.waitForExit(), 0);
}

} // namespace
