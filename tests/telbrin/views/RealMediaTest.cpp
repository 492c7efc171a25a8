/*
 * Plays real media in the player view and checks what reaches the screen and what is left
 * afterwards. Each test builds a view, gives it a player and puts it in a test window, then polls
 * until the picture is ready, since loading takes real time. Only then do they read pixels,
 * compare frames or go on to the next view. The last test compares two snapshots of process-wide
 * counts, so the first one has to follow a warm-up.
 */
#include "platform/graphics/DWImage.h"
#include "platform/graphics/private/ImageSource.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"
#include "telbrin/controls/container/TLMovableView.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class StretchingPlayerView final : public TLPlayerView {
    PN_OBJECT(StretchingPlayerView, TLPlayerView);

public:
    bool wantsPlayerLayerLayout() const override { return true; }
};

TEST(PlayerViewOnRealMedia, ThePanoramicStretchKeepsTheMiddleAndWidensTheSides) {
    // A white bar over the middle tenth of a square picture.
    const std::string path =
        customFixture("bar.mp4", {"-f", "lavfi", "-i", "color=black:s=200x200:d=1", "-vf",
                                  "drawbox=x=90:w=20:h=200:c=white:t=fill", "-pix_fmt", "yuv420p"});
    const auto view = PNMake<StretchingPlayerView>();
    view->setControlsStyle(TLPlayerViewControlsStyle::None);
    view->setPlayer(PNMake<TLPlayer>(PNURL::fileURL(path)));
    TestWindow window(view, {400, 200});
    // Without this wait a snapshot could be taken before there is a picture, and no bright pixel
    // would be counted.
    ASSERT_TRUE(waitUntil([&] { return view->isReadyForDisplay(); }));

    // Measures the bar by counting the pixels brighter than half green along row 100, the middle
    // of the 200 high window.
    const auto barWidth = [&](TLPlayerLayerLayoutMode mode) {
        view->setPlayerLayerLayoutMode(mode);
        window.update();
        const auto picture = window.snapshot();
        int width = 0;
        for (int x = 0; x < picture->width(); ++x)
            width += picture->colorAt(x, 100).green() > 0.5 ? 1 : 0;
        return width;
    };
    // The 200 wide picture fills 400, so an even stretch doubles the bar from 20 to 40. The
    // panoramic stretch leaves the middle at its natural 20 and puts the extra width into the
    // sides.
    EXPECT_NEAR(barWidth(TLPlayerLayerLayoutMode::FillBounds), 40, 2);
    EXPECT_NEAR(barWidth(TLPlayerLayerLayoutMode::PanoramicStretch), 20, 2);
}

TEST(PlayerViewOnRealMedia, SubtitlesKeepClearOfTheControls) {
    const auto view = PNMake<TLPlayerView>();
    view->setCanHideControls(false);
    view->setPlayer(PNMake<TLPlayer>(fixtureURL(Fixture::Feature)));
    TestWindow window(view);
    TLPlayerController& controller = *view->playerController();
    ASSERT_TRUE(waitUntil([&] { return view->isReadyForDisplay() && controller.hasLegibleMediaSelectionOptions(); }));
    controller.setCurrentLegibleMediaSelectionOption(controller.legibleMediaSelectionOptions().back());
    controller.seekToTime(2);
    const auto& layers = view->valueForKeyPath("playerLayer").as<LMLayer*>()->sublayers();
    ASSERT_TRUE(waitUntil([&] { return !view->player()->currentItem()->subtitle().empty() && !layers.empty(); }));
    // The last sublayer is taken for the subtitle. This has to come after the wait, as back()
    // needs a list that is not empty.
    const auto subtitle = layers.back();
    const auto panel = shownViews<TLMovableView>(*view).at(0);

    window.update();
    // By default the subtitle lies wholly at greater y than the panel, and with the floating style
    // wholly at smaller y. Dragging the floating panel by -100 turns the order round again, so the
    // subtitle follows the panel's position and not just the style.
    EXPECT_GT(subtitle->frame().minY(), panel->frame().maxY());
    view->setControlsStyle(TLPlayerViewControlsStyle::Floating);
    window.update();
    EXPECT_LT(subtitle->frame().maxY(), panel->frame().minY());
    const Spot grip(*panel, {5, 38});
    window.drag(grip, grip.offsetBy(0, -100));
    EXPECT_GT(subtitle->frame().minY(), panel->frame().maxY());

    view->setCanHideControls(true);
    // Moving the pointer brings the controls up, so that the click hides them. The subtitle then
    // takes back the space it had left to the panel.
    window.moveMouse(*view);
    window.click(*view);
    EXPECT_TRUE(subtitle->frame().intersects(panel->frame()));
}

struct Resources {
    static Resources now() {
        // Glyphs stay rendered for the whole process, and which are drawn depends on how far a view got.
        PNImage::Source::forgetNamedSources();
        const auto count = [](const char* directory) {
            return std::distance(std::filesystem::directory_iterator(directory), {});
        };
        // Qt paints with a pool that grows as it likes up to the number of cores, and keeps an idle thread, with its
        // one descriptor, for half a minute.
        const auto pooled =
            std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/task"),
                                  [](auto& task) { return readFile(task.path() / "comm") == "Thread (pooled)\n"; });
        // With 12 threads, 3 of them pooled, and 40 descriptors this gives 9 and 37. Listing the
        // descriptors opens one more, which is in both snapshots and so cancels out.
        return {PNObject::liveCount(), count("/proc/self/task") - pooled, count("/proc/self/fd") - pooled};
    }

    // Compares field by field, so that a drop in one count cannot make up for growth in another.
    bool isWithin(const Resources& other) const {
        return objects <= other.objects && threads <= other.threads && descriptors <= other.descriptors;
    }

    std::size_t objects;
    std::ptrdiff_t threads;
    std::ptrdiff_t descriptors;
};

TEST(PlayerViewOnRealMedia, TwoHundredViewsLeaveNothingBehind) {
    const PrivateSoundServer soundServer;
    const PNURL url = fixtureURL(Fixture::Feature);
    // View, player and window are locals, so each call releases them before the next one starts.
    // The styles run through 1, 2 and 3, which lets the three warm-up calls meet each style once.
    const auto playOne = [&](int number) {
        const auto view = PNMake<TLPlayerView>();
        view->setControlsStyle(TLPlayerViewControlsStyle(1 + number % 3));
        view->setPlayer(PNMake<TLPlayer>(url));
        const TestWindow window(view, {480, 270});
        view->playerController()->play();
        return waitUntil([&] { return view->isReadyForDisplay() && view->player()->rate() == 1; });
    };

    // What the process makes once and keeps.
    for (int number = 0; number < 3; ++number)
        ASSERT_TRUE(playOne(number));
    // Leftovers of the warm-up get time to go. Counted too early, they would raise the baseline
    // and hide a leak of the same size.
    runFor(2);
    const Resources before = Resources::now();

    for (int number = 0; number < 200; ++number)
        ASSERT_TRUE(playOne(number));
    // Polled, because threads and descriptors may be given up a little after the last view has
    // gone.
    EXPECT_TRUE(waitUntil([&] { return Resources::now().isWithin(before); }))
        << Resources::now().objects - before.objects << " objects, " << Resources::now().threads - before.threads
        << " threads, " << Resources::now().descriptors - before.descriptors << " descriptors";
}

} // namespace
