/*
 * Calls players, views and windows from a second thread and checks what is reported. The fixture
 * installs a handler that collects the reports, and reportsOf makes one call on a thread of its
 * own and hands back what was reported meanwhile. The first test expects one report per call and
 * objects left as they were; the second expects none for reading the time and seeking; the third
 * takes the handler away and expects an exception instead.
 */
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNWindow.h"
#include "support/media/ScriptedPlayer.h"
#include "support/runtime/TestClock.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/capture/TLCaptureView.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/route_picker/TLRoutePickerView.h"

#include <gmock/gmock.h>
#include <mutex>
#include <thread>

using namespace testing;

namespace {

/// Catches what reaches the assertion handler, from any thread.
class HomeThread : public Test {
protected:
    HomeThread() {
        // The handler can run on whichever thread made the call, so the list is shared between
        // threads and needs the lock.
        _former = PNSetAssertionHandler([this](const std::string& description, const std::source_location&) {
            const std::lock_guard lock(_mutex);
            _reports.push_back(description);
        });
    }

    ~HomeThread() override {
        // The handler holds this, so the former one has to be back before the members it writes to
        // are destroyed.
        PNSetAssertionHandler(_former);
        settle();
    }

    /// What `call` reported, made on a thread of its own.
    std::vector<std::string> reportsOf(const std::function<void()>& call) {
        // The join makes sure that the call is over before the list is read. The exchange leaves
        // the list empty for the next call.
        std::thread(call).join();
        const std::lock_guard lock(_mutex);
        return std::exchange(_reports, {});
    }

    TestClock clock;
    const std::shared_ptr<ScriptedPlayer> player = PNMake<ScriptedPlayer>(MediaScript{.duration = 4});
    const std::shared_ptr<TLPlayerItem> item = player->currentItem();

private:
    PNAssertionHandler _former;
    std::mutex _mutex;
    std::vector<std::string> _reports;
};

TEST_F(HomeThread, AViewOrAPlayerUsedFromAnotherThreadTellsTheHandlerWhichCallItWasAndDoesNothing) {
    const auto playerView = PNMake<TLPlayerView>();
    const auto audioView = PNMake<TLAudioView>();
    const auto captureView = PNMake<TLCaptureView>();
    const auto picker = PNMake<TLRoutePickerView>();
    const auto otherPlayer = PNMake<TLPlayer>();
    const auto window = PNMake<PNWindow>(DWRect(0, 0, 100, 50));
    const auto subview = PNMake<PNView>();
    playerView->setPlayer(player);
    const auto controller = playerView->playerController();
    // Waits until the player can play, so that the later check for a rate of 0 tells of the
    // refused calls and not of a player that was not ready yet.
    ASSERT_TRUE(waitUntil([&] { return controller->canPlay(); }));
    // The arguments differ from the values in force, such as a volume of 0.5 against 1, so a call
    // that went through would show below. The expected name need not be that of the object's own
    // class: setHidden on a player view reports as PNView.
    const std::pair<std::string, std::function<void()>> calls[] = {
        {"TLPlayer::play", [&] { player->play(); }},
        {"TLPlayer::setRate", [&] { player->setRate(2); }},
        {"TLPlayer::replaceCurrentItem", [&] { player->replaceCurrentItem(nullptr); }},
        {"TLPlayer::setVolume", [&] { player->setVolume(0.5); }},
        {"TLPlayer::addPeriodicTimeObserver",
         [&] { (void)player->addPeriodicTimeObserver(KNTime(1, 1), PNQueue::main(), [](const KNTime&) {}); }},
        {"TLPlayerItem::stepByCount", [&] { item->stepByCount(1); }},
        {"TLPlayerItem::setForwardPlaybackEndTime", [&] { item->setForwardPlaybackEndTime(KNTime(1, 1)); }},
        {"TLPlayerView::setPlayer", [&] { playerView->setPlayer(otherPlayer); }},
        {"TLPlayerView::setControlsStyle", [&] { playerView->setControlsStyle(TLPlayerViewControlsStyle::Minimal); }},
        {"TLPlayerView::enterFullScreen", [&] { playerView->enterFullScreen(); }},
        {"TLPlaybackView::setPlayerController", [&] { audioView->setPlayerController(nullptr); }},
        {"TLPlaybackView::setShowsSharingServiceButton", [&] { audioView->setShowsSharingServiceButton(true); }},
        {"TLCaptureView::setControlsStyle",
         [&] { captureView->setControlsStyle(TLCaptureViewControlsStyle::Floating); }},
        {"TLCaptureView::setFinishingRecording", [&] { captureView->setFinishingRecording(true); }},
        {"TLRoutePickerView::setRoutePickerButtonBordered", [&] { picker->setRoutePickerButtonBordered(false); }},
        {"PNView::setHidden", [&] { playerView->setHidden(true); }},
        {"PNView::setFrame", [&] { playerView->setFrame(DWRect(0, 0, 80, 40)); }},
        {"PNView::addSubview", [&] { playerView->addSubview(subview); }},
        {"PNWindow::setContentView", [&] { window->setContentView(playerView); }},
        {"PNWindow::orderFront", [&] { window->orderFront(); }},
        {"TLPlayerController::seekFrameForward", [&] { controller->seekFrameForward(); }},
        {"TLPlayerController::play", [&] { controller->play(); }},
        {"TLPlayerController::setRate", [&] { controller->setRate(2); }},
    };
    const auto formerController = audioView->playerController();
    // ElementsAre with one string asks for exactly one report, so a method that calls further
    // guarded methods may not add theirs.
    for (const auto& [name, call] : calls)
        EXPECT_THAT(reportsOf(call), ElementsAre(name + " must be called on the main thread.")) << name;

    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->currentItem(), item);
    EXPECT_EQ(player->volume(), 1);
    EXPECT_FALSE(item->forwardPlaybackEndTime().isValid());
    EXPECT_NE(playerView->player(), otherPlayer);
    EXPECT_EQ(playerView->controlsStyle(), TLPlayerViewControlsStyle::Inline);
    EXPECT_EQ(audioView->playerController(), formerController);
    EXPECT_FALSE(audioView->showsSharingServiceButton());
    EXPECT_EQ(captureView->controlsStyle(), TLCaptureViewControlsStyle::Inline);
    EXPECT_FALSE(captureView->isFinishingRecording());
    EXPECT_TRUE(picker->isRoutePickerButtonBordered());
    EXPECT_FALSE(playerView->isHidden());
    EXPECT_EQ(playerView->frame(), DWRect());
    EXPECT_EQ(subview->superview(), nullptr);
    EXPECT_NE(window->contentView(), playerView);
    EXPECT_FALSE(window->isVisible());
    // Lets work queued on the main thread run first, so that a play or seek that was merely put
    // off would still be noticed.
    settle();
    EXPECT_EQ(controller->rate(), 0);
    EXPECT_FALSE(controller->isSeeking());
    EXPECT_EQ(player->currentTime(), KNTime::zero());
}

TEST_F(HomeThread, APlayersTimeAndSeeksAreForAnyThread) {
    ASSERT_TRUE(waitUntil([&] { return item->status() == TLPlayerItemStatus::ReadyToPlay; }));
    std::atomic<int> finished = 0;
    // Counts the seeks that finished. The later seek overtakes the first, which then does not
    // finish, so the sum is 1 and the time is 2.
    const auto count = [&](bool didFinish) { finished += didFinish; };
    EXPECT_THAT(reportsOf([&] {
                    player->currentTime();
                    item->currentTime();
                    player->seekToTime(KNTime(1, 1), KNTime::zero(), KNTime::zero(), count);
                    item->seekToTime(KNTime(2, 1), KNTime::zero(), KNTime::zero(), count);
                }),
                IsEmpty());
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_EQ(player->currentTime(), KNTime(2, 1));
}

TEST_F(HomeThread, TheStandardHandlerThrowsOnTheCallersThread) {
    // Null brings back the standard handler; the destructor of the fixture still puts the former
    // one in place.
    PNSetAssertionHandler(nullptr);
    std::string thrown;
    std::thread([&] {
        // Caught inside the thread, because an exception that leaves a thread's function ends the
        // program.
        try {
            player->pause();
        } catch (const PNInternalInconsistencyException& exception) {
            thrown = exception.reason();
        }
    }).join();
    EXPECT_EQ(thrown, "TLPlayer::pause must be called on the main thread.");
}

} // namespace
