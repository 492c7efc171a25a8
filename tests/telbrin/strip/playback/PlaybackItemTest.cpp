/*
 * Checks the playback bar against full, minimal, vanishing and live models, and against its own
 * teardown. Time moves by the fixture's clock, so a test changes the model, advances the clock and
 * then reads labels or the times the host was asked to seek to. Weak pointers show who still owns
 * a host, provider or slider. A few tests change settings of the whole process, which they must
 * put back or keep to a child process.
 */
#include "telbrin/strip/playback/PlaybackBarTest.h"

#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/PNUserDefaults.h"
#include "platform/toolkit/strip/QZLDockrow.h"
#include "support/media/ScriptedPlayer.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsViewController.h"
#include "telbrin/strip/shared/TLStripSlider.h"
#include "telbrin/strip/shared/TLStripTrackView.h"

namespace {

constexpr auto skipBack = "Skip back 30 seconds";
constexpr auto skipToLive = "Skip forward to the live broadcast";

// Calls `leave` from within the one callback that `lastCall` names, so a test can take the model
// away while the bar is still in the middle of calling it. The Keyrail and Keyband scrubbing
// callbacks share the names "begin" and "end", which lets one list of names serve both providers.
class LeavingHost : public FullStripHost {
    PN_OBJECT(LeavingHost, FullStripHost);

public:
    void controlsViewWillAppear() override { leaveAt("appear"); }
    void controlsViewDidDisappear() override { leaveAt("disappear"); }
    void beginKeyrailScrubbing() override { leaveAt("begin"); }
    void beginKeybandScrubbing() override { leaveAt("begin"); }
    void endKeyrailScrubbing() override { leaveAt("end"); }
    void endKeybandScrubbing() override { leaveAt("end"); }
    void seekToTime(double, double, double) override { leaveAt("seek"); }
    void setPlaying(bool) override { leaveAt("play"); }

    std::string lastCall;
    std::function<void()> leave;

private:
    // Nothing may follow leave() here, as it can drop the last reference to this object.
    void leaveAt(std::string_view call) {
        if (call == lastCall)
            leave();
    }
};

template <class Provider>
using PlaybackItem = PlaybackBarTest<Provider>;
TYPED_TEST_SUITE(PlaybackItem, Providers);

TYPED_TEST(PlaybackItem, AHostWithEveryMemberIsPlayedAndScrubbed) {
    auto& host = *this->host;
    this->strip.click(this->button("Play/pause"));
    EXPECT_TRUE(host.isPlaying());
    host.setPlaying(false);
    EXPECT_FALSE(this->button("Play/pause").isOn());

    host.setTime(20);
    // The labels follow the clock, so a second has to pass before they show the new time. At 20 of
    // 100 seconds, 80 are left, which reads "-1:20".
    this->clock.advance(1);
    EXPECT_THAT(this->texts(), ElementsAre("0:20", "-1:20"));

    const PNView& track = *this->template shown<TLStripSlider>().at(0)->trackView();
    const double width = track.bounds().width();
    // The drag ends at 0.7 of the track, which is 70 of 100 seconds.
    this->strip.drag({track, {width * 0.2, 10}}, {track, {width * 0.7, 10}});
    EXPECT_NEAR(host.seeks.back(), 70, 3);

    this->strip.strip().orderOut();
    EXPECT_THAT(host.calls, ElementsAre("appear", "begin", "end", "disappear"));
}

TYPED_TEST(PlaybackItem, AHostWithNoOptionalMemberCanOnlyBeScrubbed) {
    const auto bare = PNMake<BareStripHost>();
    this->provider->setPlaybackControlsController(bare);
    EXPECT_FALSE(this->button("Play/pause").isEnabled());

    const auto slider = this->template shown<TLStripSlider>().at(0);
    // The drag starts one point inside the left edge and ends on the slider with no point given,
    // which comes out near the middle, at about 50.
    this->strip.drag({*slider, {1, 15}}, slider);
    EXPECT_NEAR(bare->seeks.back(), 50, 3);
    // The host that was replaced must not hear of the scrub.
    EXPECT_THAT(this->host->seeks, IsEmpty());

    this->provider->setPlaybackControlsController(nullptr);
    EXPECT_THAT(this->strip.labels(), IsEmpty());
}

TYPED_TEST(PlaybackItem, TheHostMayGoInTheMiddleOfAScrub) {
    // Taking the adapter, clearing the host and giving the adapter back leaves the fixture's
    // pointer as the host's last owner, which the expired weak pointer confirms below.
    const auto adapter = this->provider->playerController();
    this->provider->setPlaybackControlsController(nullptr);
    this->provider->setPlayerController(adapter);

    const auto slider = this->template shown<TLStripSlider>().at(0);
    const std::weak_ptr host = this->host;
    this->strip.mouseDown({*slider, {1, 15}});
    this->host = nullptr;
    EXPECT_TRUE(host.expired());
    // The rest of the drag and a click now reach an adapter whose host is gone. It has to answer
    // with not playing and a duration of 0.
    this->strip.dragMouse(slider);
    this->strip.mouseUp();
    this->strip.click(this->button("Play/pause"));
    this->clock.advance(5);
    EXPECT_FALSE(adapter->isPlaying());
    EXPECT_EQ(adapter->contentDuration(), 0);
}

TYPED_TEST(PlaybackItem, TheHostMayTakeItsModelAwayInsideAnyCallToIt) {
    for (const std::string call : {"appear", "begin", "seek", "end", "play", "disappear"}) {
        SCOPED_TRACE(call);
        // The strip is hidden before the new host is set, so that orderFront() below delivers
        // "appear" to this host.
        this->strip.strip().orderOut();
        auto host = PNMake<LeavingHost>();
        host->lastCall = call;
        host->leave = [this] { this->provider->setPlaybackControlsController(nullptr); };
        const std::weak_ptr weakHost = host;
        // The host is moved in, so the test keeps just a weak pointer and can tell when the
        // provider lets go.
        this->provider->setPlaybackControlsController(std::move(host));

        this->strip.strip().orderFront();
        this->strip.update();
        const PNView& bar = *this->strip.strip().contentView();
        // Drag and click aim at points of the bar, not at labels: once the host has left there may
        // be no button to find, and button() would throw.
        this->strip.drag({bar, {400, 15}}, {bar, {600, 15}});
        this->strip.click({bar, {30, 15}});
        this->strip.strip().orderOut();
        this->clock.advance(2);
        EXPECT_TRUE(weakHost.expired());
        EXPECT_FALSE(this->clock.hasTimers());
    }
}

TYPED_TEST(PlaybackItem, ALiveStreamHasSkipButtonsInPlaceOfTheTimeline) {
    // Held through the live stream to show further down that the very same slider comes back, not
    // a new one.
    const auto slider = this->template shown<TLStripSlider>().at(0);
    const auto player = PNMake<ScriptedPlayer>(MediaScript::live());
    const auto controller = PNMake<TLPlayerController>(player);
    this->provider->setPlaybackControlsController(controller);
    EXPECT_EQ(this->provider->playerController(), controller);
    // Sets the player's time and lets a second pass, so that the bar takes it up.
    const auto moveTo = [&](double time) {
        player->item().setTime(time);
        this->clock.advance(1);
    };

    moveTo(10);
    EXPECT_THAT(this->strip.labels(), ElementsAre("Play/pause", skipBack, skipToLive));
    // At 10 seconds there are not 30 to go back; from 70, the skip lands at 40.
    EXPECT_FALSE(this->button(skipBack).isEnabled());
    moveTo(70);
    this->strip.click(this->button(skipBack));
    this->clock.advance(1);
    EXPECT_NEAR(player->currentTime().seconds(), 40, 0.1);
    this->strip.click(this->button(skipToLive));
    this->clock.advance(1);
    EXPECT_GT(player->currentTime().seconds(), 100);
    EXPECT_FALSE(this->button(skipToLive).isEnabled());

    this->provider->setPlaybackControlsController(this->host);
    EXPECT_THAT(this->template shown<TLStripSlider>(), ElementsAre(slider));
    // An infinite duration is enough to make a plain host count as live.
    this->host->setContentDuration(PNInfinity);
    EXPECT_TRUE(this->strip.find(skipBack));
}

TYPED_TEST(PlaybackItem, SurvivesAnyDurationAtAnyWidth) {
    for (const double width : {0.0, 200.0, 1000.0}) {
        this->strip->setContentSize({width, 100});
        for (const double duration : {PNNaN, 0.0, PNInfinity, -PNInfinity, 1e300, 100.0}) {
            this->host->setContentDuration(duration);
            // The click lands on whatever the bar has in its middle for this width and duration.
            // If that makes the host seek, the time is checked after the loops.
            this->strip.click(*this->strip.strip().contentView());
            this->clock.advance(1);
            for (const auto& view : this->template shown<PNView>())
                EXPECT_TRUE(std::isfinite(view->frame().maxX()) && view->frame().size.width >= 0) << view->className();
        }
    }
    for (const double time : this->host->seeks)
        EXPECT_TRUE(std::isfinite(time));
}

TYPED_TEST(PlaybackItem, RunsNoTimerAndAsksForNothingWhileItDoesNotShow) {
    const auto player = PNMake<ScriptedPlayer>();
    const auto controller = PNMake<TLPlayerController>(player);
    this->provider->setPlaybackControlsController(controller);
    controller->setPlaying(true);
    this->clock.advance(2.2);
    this->strip.strip().orderOut();
    this->clock.advance(10);
    auto item = this->provider->keyrail()->itemForIdentifier(this->provider->keyrail()->defaultItemIdentifiers()[0]);
    // Read from the item itself because the strip is hidden. After 12.2 seconds of playing the
    // label still reads "0:00", and showing the strip must bring it to "0:12" without any further
    // tick.
    EXPECT_EQ(shownViews<PNTextField>(*item->view()).at(0)->stringValue(), "0:00");
    this->strip.strip().orderFront();
    EXPECT_EQ(this->texts().at(0), "0:12");

    this->strip.strip().orderOut();
    controller->setPlaying(false);
    // Counting starts afresh with the strip hidden, so a request made for the new host or its new
    // duration would show.
    this->host->previewRequestCount = 0;
    this->provider->setPlaybackControlsController(this->host);
    this->host->setContentDuration(50);
    this->clock.advance(5);
    EXPECT_EQ(this->host->previewRequestCount, 0);
    EXPECT_FALSE(this->clock.hasTimers());
}

TYPED_TEST(PlaybackItem, LeavesThePlayButtonToTheDockrow) {
    QZLSetDockrowIdentifiers({std::string(QZLDockrowPlayPauseButtonIdentifier)});
    EXPECT_FALSE(this->strip.find("Play/pause"));
    // Going over to the live layout builds a different set of buttons, which must leave out the
    // play button as well.
    this->host->setContentDuration(PNInfinity);
    EXPECT_FALSE(this->strip.find("Play/pause"));
    // The identifiers are not part of the fixture, so this also puts them back for the tests that
    // look for the play button.
    QZLSetDockrowIdentifiers({});
    EXPECT_TRUE(this->strip.find("Play/pause"));
}

TYPED_TEST(PlaybackItem, GoesWithItsProvider) {
    const std::weak_ptr slider = this->template shown<TLStripSlider>().at(0);
    const std::weak_ptr provider = this->provider;
    // The strip lets go of the bar first; after that the fixture holds the last reference to the
    // provider.
    this->strip.show(std::shared_ptr<PNKeyrail>());
    this->provider = nullptr;
    this->clock.advance(1);
    EXPECT_TRUE(provider.expired() && slider.expired());
    // The one reference left is the fixture's, so nothing of the bar has kept the host.
    EXPECT_EQ(this->host.use_count(), 1);
}

using KeybandItem = PlaybackBarTest<TLKeybandPlaybackControlsProvider>;

TEST_F(KeybandItem, HasNoPlayButtonInTheConfiguredHost) {
    auto& defaults = PNUserDefaults::forDomain("telbrin");
    // The setting and the main bundle outlive the fixture. The scope exit puts both back even if
    // an exception ends the test early.
    const PNScopeExit restore([&, bundle = PNBundle::mainBundle()] {
        defaults.setValueForKey({}, TLKeybandHostWithoutPlayButtonDefaultsKey);
        PNBundle::setMainBundle(bundle);
    });
    defaults.setValueForKey("org.example.tunes", TLKeybandHostWithoutPlayButtonDefaultsKey);
    PNBundle::setMainBundle(PNBundle("/", "org.example.tunes"));
    // The live layout still keeps its skip buttons when the play button is left out.
    host->setContentDuration(PNInfinity);
    EXPECT_THAT(strip.labels(), ElementsAre(skipBack, skipToLive));
}

// The settings are read once, so this needs a process of its own.
TEST(PlaybackBarDeathTest, ASettingKeepsOneGenerationsBarEmpty) {
    // In this style the child runs the test program anew instead of going on from a fork, so it
    // does not inherit settings that earlier tests have made the process read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto isOnlyKeybandEmpty = [] {
        PNUserDefaults::forDomain("telbrin").registerDefaults({{"TLKeybandPlaybackControlsDisabled", true}});
        return PNMake<TLKeybandPlaybackControlsProvider>()->keyrail()->defaultItemIdentifiers().empty() &&
               !PNMake<TLKeyrailPlaybackControlsProvider>()->keyrail()->defaultItemIdentifiers().empty();
    };
    // The exit code carries the answer out of the child: 0 when the Keyband bar is empty and the
    // Keyrail bar is not.
    EXPECT_EXIT(std::_Exit(isOnlyKeybandEmpty() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
