/*
 * Runs exports behind the progress window, as a sheet and as a modal window, and checks the bar,
 * the status text, the response and the files left. A test hands run() a list of steps, which a
 * timer on the main queue tries while the export goes on. Where a step has to act part-way, the
 * film comes from a local server that stalls at a chosen byte and so holds the export there.
 */
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/media/ProbedMovie.h"
#include "support/media/TestHTTPServer.h"
#include "support/runtime/FullDisk.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/TestWindow.h"
#include "telbrin/export/TLExportProgressWindow.h"
#include "telbrin/export/TLExportProgressWindowController.h"

#include <gmock/gmock.h>

namespace {

using testing::IsEmpty;

/// The parameter says whether the window belongs to a document, which gets a sheet.
class ProgressWindow : public testing::TestWithParam<bool> {
protected:
    ProgressWindow() {
        if (GetParam())
            windowController->setDocument(document);
    }

    /// Takes each step when the one before has answered true, and returns when the window has ended.
    void run(const PNURL& source, const std::string& output, std::vector<std::function<bool()>> steps = {}) {
        // One test calls run() twice, and a response left from the first time would end the second
        // wait at once.
        response.reset();
        controller = PNMake<TLExportProgressWindowController>(PNMake<TLURLAsset>(source), nullptr, nullptr,
                                                              KNTimeRange(), PNURL::fileURL(output));
        // Tries only the front step at each tick and repeats it until it answers true. It starts
        // before the window runs, so the steps are reached even if that call returns only at the
        // end. As a local it also goes before the steps it refers to.
        const PNTimer watching = PNTimer::every(0.01, PNQueue::main(), [&] {
            if (!steps.empty() && steps.front()())
                steps.erase(steps.begin());
        });
        controller->runForWindow(window.window().get(), [this](PNModalResponse code) { response = code; });
        EXPECT_TRUE(waitUntil([&] { return response.has_value(); }, 60));
        // A step left over means that the window ended before the test had done its part.
        EXPECT_TRUE(steps.empty());
    }

    /// A film of 20 s, of which only the given part arrives.
    PNURL serveUpTo(double part) {
        // The index is moved to the front so that the film opens from its first part, while the
        // rest is held back.
        const std::string film = readFile(customFixture(
            "index-first.mp4", {"-i", fixturePath(Fixture::LongMovie), "-c", "copy", "-movflags", "faststart"}));
        // A later call with a larger part moves the stall further along the same film, which lets
        // a running export go on.
        server.stall(static_cast<std::size_t>(part * static_cast<double>(film.size())));
        return server.serve("/film.mp4", film);
    }

    // Valid only while the controller is set; a test that lets the controller go first keeps a
    // weak pointer to the window.
    TLExportProgressWindow& shown() { return controller->progressWindow(); }
    double progress() { return shown().progressIndicator().doubleValue(); }
    std::string status() { return shown().statusField().stringValue(); }

    TestWindow window;
    const std::shared_ptr<PNObject> document = PNMake<PNObject>();
    const std::shared_ptr<PNWindowController> windowController = PNMake<PNWindowController>(window.window());
    TestHTTPServer server;
    const std::string directory = makeTemporaryDirectory();
    const std::string output = directory + "/out.mov";
    std::shared_ptr<TLExportProgressWindowController> controller;
    std::optional<PNModalResponse> response;
};

TEST_P(ProgressWindow, MovesEstimatesAndSucceeds) {
    const PNURL source = serveUpTo(0.4);
    run(source, output,
        {[&] { return progress() > 0.1; },
         [&] {
             EXPECT_EQ(shown().isSheet(), GetParam());
             EXPECT_EQ(shown().isModalPanel(), !GetParam());
             // With 0.4 of the film served the bar can pass 0.1 but not 0.5. It passes 0.5 only
             // after the next call has raised the limit to 0.8.
             EXPECT_LT(progress(), 0.5);
             serveUpTo(0.8);
             return true;
         },
         [&] { return progress() > 0.5; },
         [&] {
             // By now there has been enough progress for an estimate, which follows the plain
             // text.
             EXPECT_THAT(status(), testing::MatchesRegex("Exporting\\.\\.\\. - (About|Less).*"));
             server.resume();
             return true;
         }});
    EXPECT_EQ(response, PNModalResponse::OK);
    EXPECT_EQ(status(), "Finished");
    EXPECT_FALSE(shown().isVisible());
    EXPECT_NEAR(ProbedMovie(output).duration(), 20, 0.03);
}

TEST_P(ProgressWindow, CancelLeavesNothing) {
    run(serveUpTo(0.5), output,
        {[&] { return !filesIn(directory).empty(); },
         [&] {
             // So early there is no estimate, and the text stands alone.
             EXPECT_EQ(status(), "Exporting...");
             // Counts as the user's cancel and answers Cancel, whereas close() in the next test
             // answers Abort.
             shown().performClose();
             return true;
         }});
    EXPECT_EQ(response, PNModalResponse::Cancel);
    EXPECT_EQ(status(), "Canceled");
    EXPECT_FALSE(shown().isVisible());
    EXPECT_THAT(filesIn(directory), IsEmpty());
}

TEST_P(ProgressWindow, ClosingItFromOutsideStopsTheExport) {
    run(serveUpTo(0.5), output,
        {[&] { return !filesIn(directory).empty(); },
         [&] {
             shown().close();
             return true;
         }});
    EXPECT_EQ(response, PNModalResponse::Abort);
    // The response can come before the export has stopped, so the directory is checked only after
    // this wait.
    EXPECT_TRUE(waitUntil([&] { return controller->isCancelled(); }));
    EXPECT_THAT(filesIn(directory), IsEmpty());
}

TEST_P(ProgressWindow, AFailureShowsItsReasonUntilItIsDismissed) {
    const PNURL source = fixtureURL(Fixture::LongMovie);
    // Lives through both rounds. The second one fails for its missing folder, not for want of
    // space.
    const FullDisk disk(20'000);
    for (const auto& [path, reason] :
         {std::pair{output, "The disk is full. The file would be larger than the disk allows."},
          {directory + "/missing/out.mov", "The file could not be written. There is no such file or folder."}}) {
        run(source, path);
        EXPECT_EQ(response, PNModalResponse::Cancel);
        EXPECT_THAT(filesIn(directory), IsEmpty());

        // The window has to outlive its controller to go on showing the reason. A weak pointer
        // tells whether it does without keeping it alive itself.
        const auto failure = PNWeak(&shown());
        controller.reset();
        window.update();
        ASSERT_TRUE(!failure.expired() && failure.lock()->isVisible());
        EXPECT_EQ(failure.lock()->statusField().stringValue(), reason);
        window.click(failure.lock()->cancelButton());
        // Dismissal must take the window off its parent, or the next round would start with the
        // old one still attached.
        EXPECT_THAT(window->childWindows(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(As, ProgressWindow, testing::Bool(),
                         [](const auto& test) { return test.param ? "Sheet" : "ModalWindow"; });

} // namespace
