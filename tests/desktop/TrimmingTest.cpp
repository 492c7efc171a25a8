/*
 * Trims media with the mouse, the keyboard and a screen reader, and judges the result by the
 * pixels on the screen as well as by the controller's times. A Session owns a desktop with one
 * view and brings it into the middle of a trim; begin() starts a further trim in the same view.
 * Most steps poll until the view has caught up, because input, zooming and seeking take their
 * time. The last test goes without a Session: it runs the example player as a child process, sends
 * it keys and checks its exit status, its output and the files it leaves.
 */
#include "platform/layers/LMLayer.h"
#include "support/media/MediaFixtures.h"
#include "support/media/ProbedMovie.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/ScreenReader.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/trim/TLTimeIndicatorPopover.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/trim/TLTrimViewGeometry.h"
#include "telbrin/trim/TLVideoTrackView.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using enum TLPlayerViewTrimResult;

enum class Bar { Inline, Floating, Audio };

// The audio view has no controls style to choose, so the style is set on the player views alone.
std::shared_ptr<TLPlaybackView> makeView(Bar bar) {
    if (bar == Bar::Audio)
        return PNMake<TLAudioView>();
    auto view = PNMake<TLPlayerView>();
    view->setControlsStyle(bar == Bar::Inline ? TLPlayerViewControlsStyle::Inline
                                              : TLPlayerViewControlsStyle::Floating);
    return view;
}

/// A view on the private display, in the middle of a trim.
struct Session {
    // A constructor can't hold fatal assertions, so a failed wait is reported here and the test
    // goes on.
    Session(Bar bar, Fixture fixture, DWSize size = {960, 540}) : view(makeView(bar)) {
        view->setPlayerController(PNMake<TLPlayerController>(PNMake<TLPlayer>(fixtureURL(fixture))));
        window = desktop.showWindow(view, size);
        window->makeFirstResponder(view.get());
        EXPECT_TRUE(waitUntil([&] { return view->canBeginTrimming(); }));
        begin();
    }

    void begin() {
        // Without this, waiting for the end of a second trim would at once be satisfied by the
        // outcome of the first.
        result.reset();
        // The handler keeps a pointer to this session, which therefore has to stay where it is
        // until the trim has ended.
        view->beginTrimmingWithCompletionHandler([this](auto outcome) { result = outcome; });
        // Asking for exactly one trim view keeps the wait going while there is none, or while more
        // than one is on show.
        EXPECT_TRUE(waitUntil([&] {
            return track().isComplete() && shownViews<TLTrimView>(*view).size() == 1 && trimView().frame().width() > 75;
        }));
        runFor(0.4); // for the bar to glide into place
    }

    TLPlayerController& controller() { return *view->playerController(); }
    TLTrimView& trimView() { return *view->trimControlsViewController()->trimView(); }
    TLTrackView& track() { return *trimView().trackViewControllers().at(0)->trackView(); }
    // The place is worked out from the present geometry, so a spot taken before a zoom or a scroll
    // no longer stands for the same time.
    Spot atTime(double time) {
        return {trimView(), {trimView().geometry().xForValue(time), trimView().bounds().midY()}};
    }

    /// A step for `whileHolding`.
    std::function<bool()> move(std::function<Spot()> spot) {
        // The spot is given as a function, so that it is computed when the step runs and not when
        // the list of steps is built. The step succeeds at once; the one after it has to wait for
        // the effect.
        return [this, spot] {
            desktop.startXdotool(TestDesktop::moveArguments(spot()));
            return true;
        };
    }

    /// The number in a picture as the X server shows it.
    int frameShownIn(const PNView& holder, const DWRect& rect) {
        const auto screen = desktop.screenshot();
        // Screen coordinates grow upwards while rows of pixels are counted from the top, so the
        // first row is the screen's height less the top edge. On a screen 1200 high, an area whose
        // top edge is at 700 starts at row 500.
        const DWRect area = holder.convertRectToScreen(rect);
        return frameNumber(screen->pixels().address(int(area.minX()), screen->height() - int(area.maxY())),
                           screen->pixels().bytesPerRow, int(area.width()), int(area.height()));
    }

    // For player views only, as the cast throws for an audio view. The fixtures have 30 frames a
    // second, so frame 45 means 1.5 seconds.
    double timeOfPicture() { return frameShownIn(*view, dynamic_cast<TLPlayerView&>(*view).videoBounds()) / 30.0; }

    // There may be no popover yet, hence the check before it is used. Its middle may be up to 3
    // off the place of the time.
    bool popoverPointsAt(double time) {
        const auto& popover = trimView().timeIndicatorPopover();
        return popover && popover->isShown() &&
               std::abs(popover->window()->frame().midX() - atTime(time).location.x) < 3;
    }

    // Declared first and so destroyed last, after the view and the window that are shown on it.
    TestDesktop desktop;
    std::shared_ptr<TLPlaybackView> view;
    std::shared_ptr<PNWindow> window;
    // Empty while a trim is going on, and an empty optional equals neither outcome.
    std::optional<TLPlayerViewTrimResult> result;
};

// Takes the two styles of player view, because the test needs a video track and a picture to read.
class VideoTrimBar : public testing::TestWithParam<Bar> {};

TEST_P(VideoTrimBar, HandlesFollowThePointerWithThePictureAndZoomAndScroll) {
    Session session(GetParam(), Fixture::LongMovie);
    TLTrimView& trimView = session.trimView();
    auto& track = dynamic_cast<TLVideoTrackView&>(session.track());
    // A slot should show the time at the bar's offset plus the slot's share of the scroll amount.
    // With an offset of 4 seconds and 0.2 seconds a slot, slot 5 should show 5 seconds, which is
    // frame 150.
    const auto showsFrameOfSlot = [&](int slot, double tolerance) {
        // Asked for anew on each call, as the width of the thumbnails may change with the zoom.
        const TLVideoTrackStrip strip = track.strip();
        const int frame = session.frameShownIn(
            track, {slot * strip.thumbnailWidth, 0, strip.thumbnailWidth, track.bounds().height()});
        return std::abs(frame / 30.0 - trimView.offset() - slot * track.allowedScrollAmount()) <= tolerance;
    };
    // Before zooming, a thumbnail may be up to a second off; the zoomed bar is held to 0.05
    // seconds further down.
    EXPECT_TRUE(showsFrameOfSlot(3, 1) && showsFrameOfSlot(7, 1));

    bool thumbnailsUnfolded = false;
    // Looks at the layers whenever the zoom factor changes and remembers whether one was narrower
    // than a full thumbnail. That can be seen just during the animation, so a check afterwards
    // would come too late.
    const auto watching = trimView.observe("zoomFactor", [&] {
        for (const auto& layer : track.thumbnailLayers())
            thumbnailsUnfolded |= layer->frame().width() < track.strip().thumbnailWidth - 1;
    });
    // On a busy machine the zoom may come first, and a move during its animation is ignored.
    const auto handleFollowsPointer = [&, wobble = 1]() mutable {
        // The handle was caught 6 to the left of the selection's start and keeps that distance, so
        // a pointer at 200 puts the start at 206.
        if (std::abs(trimView.geometry().startX() - 206) < 2)
            return true;
        // The height changes between 24 and 26 from try to try, because moving to the place where
        // the pointer already is would give no new event.
        std::vector<std::string> command = TestDesktop::moveArguments({trimView, {200, 25.0 + (wobble = -wobble)}});
        command.insert(command.begin(), "xdotool");
        runProgramBlocking(command);
        // Reports failure so that the step is run again, and the geometry is looked at before the
        // next move.
        return false;
    };
    // Filled in by one of the steps below and used by the later ones and by the checks after the
    // release.
    double edge = 0;
    // The steps run one after the other with the button held: the popover appears, the handle
    // follows, the picture follows, the bar zooms in, its thumbnails become exact, and it scrolls.
    // Each condition has to be met before the next step makes sense.
    EXPECT_TRUE(session.desktop.whileHolding(
        session.atTime(0).offsetBy(-6, 0),
        {[&] { return session.popoverPointsAt(0); }, handleFollowsPointer,
         [&] {
             // The picture is read from the screen, so this holds once the seek has finished and
             // the frame has been drawn.
             return std::abs(session.timeOfPicture() - trimView.selectionStart()) < 0.1 &&
                    session.popoverPointsAt(trimView.selectionStart());
         },
         [&] { return trimView.zoomFactor() >= 4 && !trimView.animator().isAnimatingKey("zoomFactor"); },
         [&] { return track.isComplete() && showsFrameOfSlot(5, 0.05); },
         [&] { return (edge = trimView.displayedMaxValue()) > 0; }, session.move([&] {
             // A pointer 5 beyond the right end makes the bar scroll. The start can pass the
             // recorded edge by more than a second just because the visible range moves along.
             return Spot(trimView, {trimView.bounds().maxX() + 5, 25});
         }),
         [&] { return trimView.selectionStart() > edge + 1 && session.timeOfPicture() > edge + 0.5; }}));
    // Letting go zooms back out, and the controller's start has to agree with where the handle was
    // left.
    EXPECT_TRUE(waitUntil([&] { return trimView.zoomFactor() == 1 && session.controller().minTime() > edge + 1; }));
    EXPECT_TRUE(thumbnailsUnfolded);

    const double start = session.controller().minTime();
    session.desktop.click(shownView(*session.view, "Trim"));
    ASSERT_TRUE(waitUntil([&] { return session.result == Trimmed; }));
    // Compared exactly, since accepting the trim must not shift the start that was chosen by
    // dragging.
    EXPECT_EQ(session.controller().minTime(), start);

    // The second trim begins from the first one's result, so that cancelling can be told from
    // clearing the selection.
    session.begin();
    session.desktop.click(session.atTime(2));
    EXPECT_TRUE(waitUntil([&] { return std::abs(session.controller().minTime() - 2) < 0.1; }));
    session.desktop.click(shownView(*session.view, "Cancel"));
    ASSERT_TRUE(waitUntil([&] { return session.result == Cancelled; }));
    // Cancelling brings back the start of the accepted trim, neither 2 seconds nor the beginning
    // of the movie.
    EXPECT_EQ(session.controller().minTime(), start);
}

INSTANTIATE_TEST_SUITE_P(Trimming, VideoTrimBar, testing::Values(Bar::Inline, Bar::Floating),
                         [](const auto& info) { return info.param == Bar::Inline ? "Inline" : "Floating"; });

TEST(Trimming, TheAudioBarShowsTheWaveformAndFollowsThePointer) {
    Session session(Bar::Audio, Fixture::Staircase, {480, 98});
    // Samples 9 away from the middle of the bar, where a loud part has colour and a quiet one
    // shows the background.
    const auto isInWave = [&](double time) {
        return session.desktop.colorAt(session.atTime(time).offsetBy(0, 9)).red() > 0.5;
    };
    // The sound gets louder by the second, so the wave reaches this height in the third and fourth
    // seconds and not in the second.
    EXPECT_TRUE(waitUntil([&] { return isInWave(3.5) && isInWave(2.5) && !isInWave(1.5); }));

    // The end handle is caught 6 to the right of its time. The move keeps the same 6, so the end
    // comes to lie at 3 seconds and not beside it.
    EXPECT_TRUE(session.desktop.whileHolding(session.atTime(4).offsetBy(6, 0),
                                             {[&] { return session.popoverPointsAt(4); },
                                              session.move([&] { return session.atTime(3).offsetBy(6, 0); }),
                                              [&] { return session.popoverPointsAt(3); }}));
    session.desktop.pressKey("Return");
    ASSERT_TRUE(waitUntil([&] { return session.result == Trimmed; }));
    EXPECT_NEAR(session.controller().maxTime(), 3, 0.02);

    session.begin();
    // This lies outside the accepted selection, which ended at 3, so the click has to move the end
    // outwards.
    session.desktop.click(session.atTime(3.6));
    EXPECT_TRUE(waitUntil([&] { return std::abs(session.controller().maxTime() - 3.6) < 0.02; }));
    session.desktop.pressKey("Escape");
    ASSERT_TRUE(waitUntil([&] { return session.result == Cancelled; }));
    EXPECT_NEAR(session.controller().maxTime(), 3, 0.02);
}

TEST(Trimming, TheKeyboardAndAScreenReaderMoveTheHandlesOfEveryBar) {
    const ScreenReader screenReader;
    for (const Bar bar : {Bar::Inline, Bar::Floating, Bar::Audio}) {
        Session session(bar, Fixture::LongMovie);
        // One press or arrow key moves a handle by a twentieth of the duration.
        const double step = session.controller().contentDuration() / 20;
        // The output names the role of what was pressed, which shows that the label belongs to a
        // slider.
        const ProgramResult pressed = screenReader.press("Selection start");
        EXPECT_EQ(pressed.output, "slider\n") << pressed.errors;
        EXPECT_TRUE(waitUntil([&] { return std::abs(session.controller().minTime() - step) < 0.01; }));

        // How many controls come before the bar depends on its kind, so Tab is pressed until the
        // bar has the focus, at most 8 times. Waiting for the responder to change keeps the count
        // in step with the keys.
        for (int count = 0; count < 8 && !session.trimView().isFirstResponder(); ++count) {
            const PNResponder* former = session.window->firstResponder();
            session.desktop.pressKey("Tab");
            ASSERT_TRUE(waitUntil([&] { return session.window->firstResponder() != former; }));
        }
        // Right moves the start from one step to two, two Tabs lead on to the end handle, Left
        // takes that from 20 steps to 19, and Return accepts.
        session.desktop.xdotool({"key", "Right", "Tab", "Tab", "Left", "Return"});
        ASSERT_TRUE(waitUntil([&] { return session.result == Trimmed; }));
        EXPECT_NEAR(session.controller().minTime(), 2 * step, 0.01);
        EXPECT_NEAR(session.controller().maxTime(), 19 * step, 0.01);
    }
}

TEST(Trimming, TheExamplePlayerExportsTheSelectionIntoANewFileOnly) {
    const std::string directory = makeTemporaryDirectory();
    const std::string player = buildPath("bin/telbrin-player"), film = fixturePath(Fixture::VideoOnly);
    TestDesktop desktop;
    // Until the media has loaded there is no bar, and these keys do nothing that lasts.
    const auto pressUntilExit = [&](ChildProcess& trimming, const std::vector<std::string>& keys,
                                    const std::function<void()>& beforeKeys = {}) {
        // Waits until the process has a visible window. The search may print several ids, one a
        // line, and the first is taken.
        const std::string id =
            desktop.xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(trimming.id())});
        desktop.xdotool({"windowactivate", "--sync", id.substr(0, id.find('\n'))});
        // Runs with the player already up but before it gets a key, which is how a file can turn
        // up in the middle of a trim.
        if (beforeKeys)
            beforeKeys();
        // The keys are sent again after each wait that ends without an exit. The limit of 30
        // rounds bounds the number of tries.
        for (int count = 0; count < 30 && !trimming.waitForExit(1); ++count)
            desktop.xdotool(keys);
        return trimming.waitForExit();
    };
    const auto filesIn = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.push_back(entry.path().filename());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    };

    const std::string output = directory + "/trimmed.mov";
    ChildProcess trimming({player, "--trim", output, film});
    EXPECT_EQ(pressUntilExit(trimming, {"key", "Tab", "Right", "Return"}), 0) << trimming.errors();
    // One step of a 4 second movie is 4 / 20 = 0.2 seconds. The export therefore begins with frame
    // 0.2 * 30 = 6 and lasts 3.8 seconds.
    EXPECT_EQ(trimming.output(), "0.200 4.000\n");
    EXPECT_EQ(ProbedMovie(output).frameNumbers().at(0), 6);
    EXPECT_NEAR(ProbedMovie(output).duration(), 3.8, 0.03);

    // A file that comes to be at the output while the user trims is kept, and nothing of the trim is left beside it.
    const std::string later = directory + "/later.mov";
    ChildProcess overtaken({player, "--trim", later, film});
    EXPECT_EQ(pressUntilExit(overtaken, {"key", "Tab", "Right", "Return"}, [&] { writeFile(later, "kept"); }), 1);
    const std::string refusal = "telbrin-player: " + later + " came to exist while trimming; it is left as it was\n";
    EXPECT_TRUE(overtaken.errors().starts_with(refusal)) << overtaken.errors();
    EXPECT_EQ(readFile(later), "kept");
    // Comparing the whole directory would also show a temporary file left by the refused export.
    EXPECT_EQ(filesIn(), (std::vector<std::string>{"later.mov", "trimmed.mov"}));

    const std::string cancelled = directory + "/cancelled.mov";
    ChildProcess cancelling({player, "--trim", cancelled, film});
    EXPECT_EQ(pressUntilExit(cancelling, {"key", "Escape"}), 1);
    // The selection is printed after a successful trim, so a cancelled one leaves the output
    // empty.
    EXPECT_EQ(cancelling.output(), "");
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    // Media that does not exist has to end the player by itself, with no key pressed.
    EXPECT_EQ(runProgram({player, "--trim", cancelled, output + ".missing"}).status, 1);
}

} // namespace
