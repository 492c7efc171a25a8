/*
 * Drives the share button of a player view on a test desktop with real clicks, and runs both tests
 * twice, once with a document set on the window controller and once without. The fixture shows the
 * view, waits for the button and the picture, and sets where the selection starts. One test
 * follows the export to the arguments of a fake mail program and probes the attached movie. The
 * other lets an export get under way and then cancels it from a timer on the main queue, since the
 * test body is itself busy waiting.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/assets/TLVideoComposition.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "support/media/MediaFixtures.h"
#include "support/media/ProbedMovie.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "support/views/FakeMailProgram.h"
#include "telbrin/export/TLExportProgressWindow.h"
#include "telbrin/export/TLExportProgressWindowController.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/player/TLShareController.h"

#include <gmock/gmock.h>

namespace {

class SharingOnDesktop : public testing::TestWithParam<bool> {
protected:
    // The order matters: the view gets its player before it is shown, and layout is settled once
    // the button and the first picture are there, so that the clicks find the button at its final
    // place.
    void SetUp() override {
        view->setShowsSharingServiceButton(true);
        view->setCanHideControls(false);
        view->setPlayer(PNMake<TLPlayer>(item));
        windowController->setWindow(desktop.showWindow(view));
        // With a document the progress window is expected to be a sheet, without one a window of
        // its own.
        if (GetParam())
            windowController->setDocument(item);
        ASSERT_TRUE(waitUntil([&] { return shownView(*view, "Share") && view->isReadyForDisplay(); }));
        view->layoutSubtreeIfNeeded();
        // This is 5/4 = 1.25 seconds, the start of the selection in both tests.
        item->setReversePlaybackEndTime(KNTime(5, 4));
    }

    // Null while no export is running, which the tests use to tell both its beginning and its end.
    auto exporting() const { return view->shareController()->exportProgressWindowController(); }

    // Members are destroyed in reverse order, so the views and the window controller let go before
    // the desktop does.
    TestDesktop desktop;
    FakeMailProgram mail;
    const std::shared_ptr<TLPlayerItem> item = PNMake<TLPlayerItem>(fixtureAsset(Fixture::LongMovie));
    const std::shared_ptr<TLPlayerView> view = PNMake<TLPlayerView>();
    const std::shared_ptr<PNWindowController> windowController = PNMake<PNWindowController>();
};

TEST_P(SharingOnDesktop, MailsTheTrimmedMovie) {
    item->setForwardPlaybackEndTime(KNTime(3, 1));
    ASSERT_TRUE(desktop.chooseFromMenu(shownView(*view, "Share"), "Email"));

    const auto arguments = mail.waitForArguments();
    ASSERT_THAT(arguments, testing::ElementsAre("--utf8", "--attach", testing::EndsWith(".mov")));
    const ProbedMovie movie(arguments.back());
    // At 30 frames a second, 1.25 seconds falls at 37.5, within frame 37. The duration is 3 - 1.25
    // = 1.75 seconds, with about one frame of tolerance.
    EXPECT_EQ(movie.frameNumbers().at(0), 37);
    EXPECT_NEAR(movie.duration(), 1.75, 0.03);
}

TEST_P(SharingOnDesktop, CancelStopsALongExport) {
    // Encoding this many pixels takes long enough.
    item->setVideoComposition(PNMake<TLVideoComposition>(DWSize{3840, 2160}));
    std::shared_ptr<TLExportProgressWindowController> controller;
    // The timer is running before the menu is used, so it sees the export from its first moments.
    const PNTimer cancelling = PNTimer::every(0.05, PNQueue::main(), [&] {
        // The first condition makes the click happen once. The last one waits for some progress,
        // so that the cancelling meets an export already encoding.
        if (controller || !exporting() || exporting()->progressWindow().progressIndicator().doubleValue() == 0)
            return;
        // Holding on to the controller allows its state to be read below, after the share
        // controller has dropped it.
        controller = exporting();
        EXPECT_EQ(controller->window()->isSheet(), GetParam());
        auto arguments = TestDesktop::moveArguments(controller->progressWindow().cancelButton());
        // Moving and clicking go into one command, so nothing comes between them.
        arguments.insert(arguments.end(), {"click", "1"});
        desktop.startXdotool(arguments);
    });
    ASSERT_TRUE(desktop.chooseFromMenu(shownView(*view, "Share"), "Email"));

    // Checking the held controller first keeps this from succeeding before the export has begun,
    // when there is none to see either.
    ASSERT_TRUE(waitUntil([&] { return controller && !exporting(); }, 100));
    EXPECT_TRUE(controller->isCancelled());
    EXPECT_FALSE(controller->window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(With, SharingOnDesktop, testing::Bool(),
                         [](const auto& test) { return test.param ? "Sheet" : "ModalWindow"; });

} // namespace
