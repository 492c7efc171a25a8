/*
 * Plays a looping movie on a private sound server and desktop, and checks that choosing an output
 * in the interface moves the sound between the speakers and a headset. The fixture starts playback
 * before a view exists; a second output then appears and goes away while the view is showing. Two
 * recorders tell where the sound is, and screenshots tell whether the button is lit. The two
 * player views share one routine for their menus, while the route picker is tested through the
 * rows of its popover.
 */
#include "platform/media/routing/TLOutputContext.h"
#include "platform/toolkit/controls/PNButton.h"
#include "support/media/MediaFixtures.h"
#include "support/media/SoundRecorder.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/audio/TLAudioView.h"
#include "telbrin/views/player/TLPlayerView.h"
#include "telbrin/views/route_picker/TLRoutePickerView.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view deviceButtonLabel = "Output device";

class RoutingOnDesktop : public testing::Test {
protected:
    RoutingOnDesktop() {
        controller->setLooping(true);
        controller->play();
    }

    void plugInHeadset() {
        headsetModule = server.addOutput("headset", "Headset", "device.bus=bluetooth");
        // The recorder attaches by name, so the output has to exist first. unplugHeadset() goes
        // the other way round.
        headset.emplace("headset");
    }

    void unplugHeadset() {
        headset.reset();
        server.unplug(headsetModule);
    }

    bool soundComesToBeOnHeadset(bool isOnHeadset) {
        return waitUntil([&] {
            // Without a headset its level counts as 0, so the same test works before it is plugged
            // in and after it is gone. Both levels are tested, since sound on both outputs at once
            // would be wrong too.
            const double onHeadset = headset ? headset->peak() : 0;
            return isOnHeadset ? onHeadset > 0.3 && speakers.peak() < 0.01 : speakers.peak() > 0.3 && onHeadset < 0.01;
        });
    }

    /// Whether the X server shows a blue glyph there.
    bool isBlue(const PNView& view) {
        const auto screen = desktop.screenshot();
        const DWRect area = view.convertRectToScreen(view.bounds());
        for (int y = int(area.minY()); y < area.maxY(); ++y) {
            for (int x = int(area.minX()); x < area.maxX(); ++x) {
                // Screen coordinates count up from the bottom, pixel rows down from the top: with
                // a height of 768, y = 0 is row 767. The bytes are blue, green, red, alpha; the
                // red limit keeps white from passing as blue.
                const auto* bgra =
                    reinterpret_cast<const std::uint8_t*>(screen->pixels().address(x, screen->height() - 1 - y));
                if (bgra[0] > 200 && bgra[2] < 120)
                    return true;
            }
        }
        return false;
    }

    void checkDeviceMenu(const std::shared_ptr<TLPlaybackView>& view, DWSize size) {
        view->setPlayerController(controller);
        const auto window = desktop.showWindow(view, size);
        ASSERT_TRUE(soundComesToBeOnHeadset(false));
        EXPECT_FALSE(shownView(*view, deviceButtonLabel));
        const auto playButton = shownView(*view, "Play/pause");
        ASSERT_TRUE(playButton);
        const DWRect playFrame = playButton->convertRectToScreen(playButton->bounds());

        plugInHeadset();
        ASSERT_TRUE(waitUntil([&] { return shownView(*view, deviceButtonLabel) != nullptr; }));
        view->layoutSubtreeIfNeeded();
        // The new button must not push the play button aside.
        EXPECT_EQ(playButton->convertRectToScreen(playButton->bounds()), playFrame);
        const auto button = shownView(*view, deviceButtonLabel);
        for (const bool toHeadset : {true, false, true}) {
            ASSERT_TRUE(
                desktop.chooseFromMenu(button, toHeadset ? "Headset" : TLOutputDevice::defaultDevice()->name()));
            EXPECT_TRUE(soundComesToBeOnHeadset(toHeadset));
            EXPECT_TRUE(waitUntil([&] { return isBlue(*button) == toHeadset; }));
        }

        controller->setAllowsExternalPlayback(false);
        EXPECT_TRUE(button->isHidden());
        controller->setAllowsExternalPlayback(true);
        ASSERT_TRUE(waitUntil([&] { return !button->isHidden(); }));

        // A player that leaves its output context behind has no devices to offer.
        const auto context = controller->player()->outputContext();
        // The context is kept in a local variable so that the same one can be put back. Hiding is
        // expected at once, while showing again may take time.
        controller->player()->setOutputContext(nullptr);
        EXPECT_TRUE(button->isHidden());
        controller->player()->setOutputContext(context);
        EXPECT_TRUE(waitUntil([&] { return !button->isHidden(); }));
        unplugHeadset();
        EXPECT_TRUE(soundComesToBeOnHeadset(false));
        EXPECT_TRUE(waitUntil([&] { return button->isHidden(); }));
    }

    // Comes first so that the server is there before the player and the recorders are made, and
    // outlives them.
    PrivateSoundServer server;
    TestDesktop desktop;
    SoundRecorder speakers;
    std::optional<SoundRecorder> headset;
    int headsetModule = 0;
    std::shared_ptr<TLPlayerController> controller =
        PNMake<TLPlayerController>(PNMake<TLPlayer>(fixtureURL(Fixture::LongMovie)));
};

TEST_F(RoutingOnDesktop, ThePlayerViewsMenuMovesTheSound) {
    const auto view = PNMake<TLPlayerView>();
    view->setCanHideControls(false);
    checkDeviceMenu(view, {640, 360});
}

TEST_F(RoutingOnDesktop, TheAudioViewsMenuMovesTheSound) {
    checkDeviceMenu(PNMake<TLAudioView>(), {480, 98});
}

TEST_F(RoutingOnDesktop, TheRoutePickerMovesTheSoundAndFollowsTheDevices) {
    const auto content = PNMake<PNView>();
    const auto picker = PNMake<TLRoutePickerView>(DWRect{{140, 160}, {44, 22}});
    content->addSubview(picker);
    const auto window = desktop.showWindow(content, {320, 200});
    const auto route = [&](std::string_view name) -> std::shared_ptr<PNButton> {
        // The rows are looked up afresh on each call, since the list changes while it is open. A
        // null result means that no popover is open or that it has no such row.
        const auto& popovers = window->childWindows();
        return popovers.empty() ? nullptr : shownView<PNButton>(*popovers.front()->contentView(), name);
    };
    ASSERT_TRUE(soundComesToBeOnHeadset(false));
    ASSERT_TRUE(waitUntil([] { return TLOutputDevice::defaultDevice() != nullptr; }));
    const std::string speakersName = TLOutputDevice::defaultDevice()->name();

    desktop.click(picker);
    ASSERT_TRUE(waitUntil([&] { return route(speakersName) && route(speakersName)->isOn(); }));
    plugInHeadset();
    ASSERT_TRUE(waitUntil([&] {
        const auto row = route("Headset");
        // The row is about to be clicked at its place on the screen, so it must have a size and
        // lie wholly inside the popover's window first.
        return row && row->window()->frame().contains(row->convertRectToScreen(row->bounds())) &&
               !row->frame().isEmpty();
    }));
    for (const bool toHeadset : {true, false, true}) {
        desktop.click(route(toHeadset ? "Headset" : speakersName));
        EXPECT_TRUE(soundComesToBeOnHeadset(toHeadset));
        EXPECT_TRUE(waitUntil([&] { return isBlue(*picker) == toHeadset; }));
        EXPECT_EQ(route(speakersName)->isOn(), !toHeadset);
    }

    // It lights up as well when the headset is in use as the desktop's own choice.
    desktop.click(route(speakersName));
    EXPECT_TRUE(waitUntil([&] { return !isBlue(*picker); }));
    server.control({"set-default-source", "speakers.monitor"}); // Else its recorder would follow the default.
    // Here the headset becomes the default without a click on its row, and the picker has to
    // notice by itself.
    server.control({"set-default-sink", "headset"});
    EXPECT_TRUE(waitUntil([&] { return isBlue(*picker) && route("Headset")->isOn(); }));
    desktop.click(route(speakersName));
    EXPECT_TRUE(waitUntil([&] { return !isBlue(*picker); }));
    desktop.click(route("Headset"));
    EXPECT_TRUE(soundComesToBeOnHeadset(true));

    unplugHeadset();
    EXPECT_TRUE(soundComesToBeOnHeadset(false));
    EXPECT_TRUE(waitUntil([&] { return !route("Headset") && !isBlue(*picker); }));
}

} // namespace
