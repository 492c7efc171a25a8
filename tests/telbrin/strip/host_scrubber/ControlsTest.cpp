/*
 * Drives a scrubber through clicks, drags and changes of its model, and checks what the host was
 * asked to do and what the strip shows. The shared cases run for both generations on the bench,
 * whose host is model and delegate in one; a smaller group covers buttons tested for Keyrail
 * alone. Time moves only when a test advances the clock, and the small playhead is found by its
 * colour in the drawn strip. Two further groups check settings in processes of their own and the
 * order in which bindings end.
 */
#include "HostScrubberTest.h"
#include "platform/runtime/PNUserDefaults.h"
#include "support/media/ScriptedPlayer.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"
#include "telbrin/strip/keyband/TLPlayButtonLegacy.h"
#include "telbrin/strip/shared/TLStripTrackView.h"

using testing::Contains;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class HostScrubber : public HostScrubberTest {
protected:
    /// The left edge of the small playhead as it is drawn, or NaN.
    double playheadX() {
        // The expand button is dereferenced below, so the scrubber must be in its collapsed form
        // when this is called. The scan goes point by point and returns the first bright column.
        strip.update();
        // Above the rest of the button's picture.
        for (double x = 20; x < 72; ++x)
            if (strip.colorAt({*button(expandLabel), {x + 0.5, 7.5}}).red() > 0.7)
                return x;
        return PNNaN;
    }

    // Each range is a start and a duration, so 0 to 120 can be sought. At 20 seconds a skip back
    // by 30 would land at -10, outside the range, while the live end lies 100 seconds ahead.
    void goLive() {
        host->setSeekableTimeRanges({{0, 120}});
        host->setTime(20);
        host->setContentDuration(PNInfinity);
        strip.update();
    }
};

TEST_P(HostScrubber, AHostsOwnModelIsPlayedSkippedAndScrubbed) {
    strip.click(button(playLabel));
    EXPECT_TRUE(host->isPlaying());
    host->setPlaying(false);
    EXPECT_FALSE(button(playLabel)->isOn());

    // A tap on the middle of the slider does not seek to that place, which would be 50 of 100
    // seconds. The drag below, which ends on the same spot, does.
    strip.click(slider());
    EXPECT_THAT(host->seeks, ElementsAre(15));
    strip.drag(Spot(slider()).offsetBy(60, 0), slider());
    EXPECT_THAT(host->seeks.back(), DoubleNear(50, 1));
}

TEST_P(HostScrubber, OnlyAHostsOwnModelIsWrapped) {
    // The host is not a controller the scrubber can use directly, so it gets an adapter. Setting
    // the same host again must keep that adapter rather than make another.
    const auto adapter = scrubber->playerController();
    setModel(host);
    EXPECT_EQ(scrubber->playerController(), adapter);

    setModel(PNMake<BareStripHost>());
    EXPECT_FALSE(button(playLabel)->isEnabled());
    EXPECT_EQ(slider()->maxValue(), 100);

    // A TLPlayerController is used as it is, so the scrubber returns the very object that was set.
    const auto controller = PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript()));
    setModel(controller);
    EXPECT_EQ(scrubber->playerController(), controller);
    strip.click(button(playLabel));
    settle(); // playing begins behind the queue of seeks
    EXPECT_TRUE(controller->isPlaying());
}

TEST_P(HostScrubber, TheModelMayDieUnderAFinger) {
    // The temporary returned by exchange dies with this statement, and with it the bench's own
    // reference. The check for expiry below thus fails if the scrubber or the drag under way still
    // holds the host.
    const std::weak_ptr<PNObject> weakHost = std::exchange(host, nullptr);
    strip.mouseDown(slider());
    strip.dragMouse(Spot(slider()).offsetBy(40, 0));
    setModel(nullptr);
    EXPECT_TRUE(weakHost.expired());
    // The finger is still down, so the drag has to go on and end without a model.
    strip.dragMouse(slider());
    strip.mouseUp();
    EXPECT_FALSE(button(playLabel)->isEnabled());

    setWidth(72);
    strip.click(button(expandLabel)); // the delegate has gone too
}

TEST_P(HostScrubber, TheControlsFollowTheModelOnlyInAWindow) {
    // The button is held by pointer because it has to be examined while the scrubber is out of the
    // strip.
    const auto play = button(playLabel);
    // A null Keyrail takes the scrubber out of the window. The three changes that follow must
    // neither reach the button nor cause a request for previews.
    strip.show(std::shared_ptr<PNKeyrail>());
    const int requests = host->previewRequestCount;
    host->setPlaying(true);
    host->setContentDuration(50);
    scrubber->setCollapsesIntoPlayButton(true);
    EXPECT_FALSE(play->isOn());
    EXPECT_EQ(host->previewRequestCount, requests);

    // Coming back into the window catches up with everything at once: the playing state, the new
    // duration and, at 72 points, the collapsed form that is now a play button.
    strip.show(bar);
    EXPECT_TRUE(play->isOn());
    EXPECT_EQ(slider()->maxValue(), 50);
    setWidth(72);
    EXPECT_TRUE(button(playLabel)->isOn());
}

TEST_P(HostScrubber, TheSmallPlayheadMovesButRunsNoTimerWhileUnseen) {
    // The playhead travels from 24 to 63, which is 39 points, so a duration of 39 seconds gives
    // one point a second: 20 seconds lead to 44, and 38 to 62.
    const auto controller = PNMake<TLPlayerController>(PNMake<ScriptedPlayer>(MediaScript{.duration = 39}));
    setWidth(72);
    setModel(controller);
    EXPECT_EQ(playheadX(), 24);
    controller->setRate(1);
    advance(20);
    EXPECT_NEAR(playheadX(), 44, 1);

    // A weak pointer, so that the test does not itself keep alive the resolver that hiding must
    // release.
    const std::weak_ptr resolver = scrubber->timeResolver();
    setHidden(true);
    EXPECT_TRUE(resolver.expired());
    EXPECT_FALSE(scrubber->timeResolver());
    setHidden(false);
    // Hiding and showing took no time on the test clock, so the playhead goes on from 20 seconds
    // to 38.
    advance(18);
    EXPECT_NEAR(playheadX(), 62, 1);

    // Unlike hiding, leaving the window keeps a resolver but takes its player controller away.
    strip.show(std::shared_ptr<PNKeyrail>());
    EXPECT_FALSE(scrubber->timeResolver()->playerController());
}

TEST_P(HostScrubber, TheCollapsedFormAsksForRoomOrPlays) {
    setWidth(72);
    strip.click(button(expandLabel));
    EXPECT_THAT(host->calls, Contains("expand"));
    // The click only tells the delegate. Widening is up to the host, so the scrubber stays
    // collapsed here.
    EXPECT_TRUE(scrubber->isCollapsed());

    const std::weak_ptr expandButton = button(expandLabel);
    scrubber->setCollapsesIntoPlayButton(true);
    EXPECT_THAT(strip.labels(), ElementsAre(playLabel));
    // The play button replaces the expand button instead of covering it, and the time resolver
    // goes along with the playhead it served.
    EXPECT_TRUE(expandButton.expired());
    EXPECT_FALSE(scrubber->timeResolver());
    strip.click(button(playLabel));
    EXPECT_TRUE(host->isPlaying());

    setWidth(500);
    scrubber->setCollapsesIntoPlayButton(false);
    EXPECT_THAT(strip.labels(), ElementsAre(playLabel));
}

TEST_P(HostScrubber, ContentThatBecomesLiveGetsWorkingButtonsOfEqualWidth) {
    goLive();
    ASSERT_THAT(strip.labels(), ElementsAre(backLabel, playLabel, aheadLabel));
    EXPECT_FALSE(slider());
    // Together the three buttons take 496 of the 500 points, which makes about 165.3 for each.
    for (const auto label : {backLabel, playLabel, aheadLabel})
        EXPECT_NEAR(frameOf(button(label)).width(), 496 / 3.0, 1) << label;

    EXPECT_FALSE(button(backLabel)->isEnabled());
    // Going to the live end seeks to 120, where there is nothing further ahead and the button
    // turns itself off. From there the skip back lands on 90.
    strip.click(button(aheadLabel));
    EXPECT_FALSE(button(aheadLabel)->isEnabled());
    strip.click(button(backLabel));
    EXPECT_THAT(host->seeks, ElementsAre(120, 90));

    host->setContentDuration(100);
    EXPECT_TRUE(slider());
    EXPECT_FALSE(scrubber->timeResolver());

    // The earlier generation's play button, once built again, no longer makes way for the live row.
    scrubber->setShowsInlinePlayButton(false);
    scrubber->setShowsInlinePlayButton(true);
    goLive();
    const auto labels = strip.labels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), playLabel), isKeyrail() ? 1 : 2);
}

TEST_P(HostScrubber, OddDurationsAndWidthsRaiseNothingAndDrawNoPlayhead) {
    // The time is set before there is a usable duration; the end of the test relies on it.
    host->setTime(100);
    for (const double duration : {PNNaN, PNInfinity, 0.0, -PNInfinity, PNNaN}) {
        SCOPED_TRACE(duration);
        host->setContentDuration(duration);
        // Each change is animated over 0.2 seconds, drawn halfway and then allowed to finish. The
        // list ends with 72, because playheadX() needs the collapsed form.
        for (const double points : {0, 500, 73, 0, 72}) {
            setWidth(points, 0.2);
            advance(0.1);
            strip.strip().snapshot();
            advance(0.2);
        }
        EXPECT_THAT(playheadX(), testing::IsNan());

        // With collapsing forbidden, the full controls must bear being laid out and drawn in no
        // width at all. It is allowed again for the next duration.
        scrubber->setCanCollapse(true);
        setWidth(500);
        scrubber->setCanCollapse(false);
        setWidth(0);
        strip.strip().snapshot();
        scrubber->setCanCollapse(true);
    }
    setWidth(72);
    // Now 100 of 100 seconds puts the playhead at the end of its way, 24 + 39 = 63.
    host->setContentDuration(100);
    EXPECT_EQ(playheadX(), 63) << "a time that came before its duration";
    EXPECT_THAT(host->seeks, IsEmpty());
}

TEST_P(HostScrubber, TheBackgroundAndThePlayButtonAreOptional) {
    // The slider ends at 497, so the point at 498.5 lies beside it and shows the background alone.
    const auto hasBackground = [&] { return strip.colorAt({*scrubber, {498.5, 15}}).red() > 0.1; };
    EXPECT_EQ(frameOf(slider()).minX(), isKeyrail() ? 69 : 77);
    EXPECT_EQ(frameOf(slider()).maxX(), 497);
    EXPECT_TRUE(hasBackground());
    EXPECT_TRUE(slider()->trackView()->hasRoundedCorners());
    EXPECT_TRUE(isCloseTo(strip.colorAt({*scrubber, {10, 15}}), strip.colorAt({*scrubber, {498.5, 15}})))
        << "the button merges with the background";

    // Without a background the play button is 72 points wide in both generations, but only in
    // Keyrail does the slider move, to 80.
    scrubber->setDrawsBackground(false);
    strip.update();
    EXPECT_EQ(frameOf(button(playLabel)).width(), 72);
    EXPECT_EQ(frameOf(slider()).minX(), isKeyrail() ? 80 : 77);
    EXPECT_FALSE(hasBackground());
    EXPECT_FALSE(slider()->trackView()->hasRoundedCorners());

    scrubber->setShowsInlinePlayButton(false);
    scrubber->setDrawsBackground(true);
    EXPECT_THAT(strip.labels(), IsEmpty());
    EXPECT_EQ(frameOf(slider()).minX(), 0);
}

FOR_BOTH_GENERATIONS(HostScrubber);

/// The settings are read once in a process, so each case has its own.
using HostScrubberSettingsDeathTest = testing::TestWithParam<std::string>;

TEST_P(HostScrubberSettingsDeathTest, TheSmallPlayheadCanBeSlowedOrSwitchedOff) {
    // In this style the child process runs the test binary anew instead of going on from a fork,
    // so settings already read by the parent do not reach it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Registers the setting before the bench is built, since it is read just once, and reports
    // through the exit code: the resolver's resolution if there is one, otherwise 1 or 0 for
    // whether the expand button shows.
    const auto exitWithResolution = [](const std::string& setting, const PNValue& value) {
        PNUserDefaults::forDomain("telbrin").registerDefaults(
            {{"TL" + GetParam() + "ScrubberMiniScrubber" + setting, value}});
        HostScrubberBench bench(GetParam());
        bench.setWidth(72);
        const auto resolver = bench.scrubber->timeResolver();
        const bool hasPlayhead = bench.strip.find<TLStripExpandButton>(expandLabel) != nullptr;
        std::_Exit(resolver ? static_cast<int>(resolver->resolution()) : hasPlayhead);
    };
    // A divider of 2 gives 41. The text "2" gives twice as much, so it is not taken as a divider
    // of 2.
    EXPECT_EXIT(exitWithResolution("UpdateDivider", 2), testing::ExitedWithCode(41), "");
    EXPECT_EXIT(exitWithResolution("UpdateDivider", "2"), testing::ExitedWithCode(82), "");
    EXPECT_EXIT(exitWithResolution("Disabled", true), testing::ExitedWithCode(0), "");
}

FOR_BOTH_GENERATIONS(HostScrubberSettingsDeathTest);

/// Something bound to a number, which notes when the binding clears it.
class BoundNumber : public PNObject {
    PN_OBJECT(BoundNumber, PNObject);

public:
    double number() const { return _number; }
    // Goes through assign() with the key's name, so that observers learn of the change. A binding
    // that ends with nil arrives here as 0.
    void setNumber(double number) { assign("number", _number, number); }

private:
    static void declareKeys(PNKeys<Self>& keys) { keys.add("number", &Self::number, &Self::setNumber); }

    double _number = 0;
};

// Reversed bindings end from the last to the first and are cleared in each of the three ways.
// Those in order are cleared on leaving only: removing one or clearing the list leaves their
// numbers alone.
TEST(TLStripBindingList, EachGenerationEndsItsBindingsInItsOwnOrder) {
    struct Case {
        TLStripUnbinding unbinding;
        std::vector<int> clearedOnLeaving, clearedByRemoval, clearedByClearing;
    };
    for (const auto& [unbinding, onLeaving, byRemoval, byClearing] :
         {Case{TLStripUnbinding::Reversed, {3, 2, 1}, {2}, {3, 1}},
          Case{TLStripUnbinding::InOrder, {1, 2, 3}, {}, {}}}) {
        const auto source = PNMake<BoundNumber>();
        // Anything but 0 will do: the observers note zeros only, so the 5 that a binding brings is
        // not mistaken for clearing.
        source->setNumber(5);
        std::vector<std::shared_ptr<BoundNumber>> bound;
        std::vector<int> cleared;
        PNObservations observations;
        TLStripBindingList list(unbinding);
        for (int index = 1; index <= 3; ++index) {
            const auto observer = bound.emplace_back(PNMake<BoundNumber>());
            // The raw pointer keeps the closure from owning the object it watches. It stays valid
            // because `bound` holds the object and, declared earlier, is destroyed after the
            // observations.
            observations += observer->observe("number", [&cleared, index, observer = observer.get()] {
                if (observer->number() == 0)
                    cleared.push_back(index);
            });
            list.add({.observer = observer,
                      .binding = "number",
                      .observable = source,
                      .keyPath = "number",
                      .setToNilWhenUnbinding = true});
        }
        list.setActive(true);
        list.setActive(false);
        EXPECT_EQ(std::exchange(cleared, {}), onLeaving);

        // The bindings must be active again, as the step before has already ended them all.
        list.setActive(true);
        list.remove(*bound[1]);
        EXPECT_EQ(std::exchange(cleared, {}), byRemoval);
        list.clear();
        EXPECT_EQ(cleared, byClearing);
    }
}

TEST(TLPlayButtonLegacy, KeepsTheLookOfTheStrip) {
    const auto button = PNMake<TLPlayButtonLegacy>();
    TestWindow window(button);
    EXPECT_TRUE(button->isInControlStrip());
    // An appearance set by hand must not take the button out of the strip's look.
    button->setAppearance(PNAppearance::named(PNAppearanceNameLight));
    EXPECT_TRUE(button->isInControlStrip());
}

// What only the Keyrail generation has

constexpr const char* optionsLabel = "Audio and subtitles";
constexpr const char* startPictureLabel = "Start picture in picture";

class KeyrailHostScrubber : public testing::Test, protected HostScrubberBench {
protected:
    KeyrailHostScrubber() : HostScrubberBench("Keyrail") {}

    // The options button needs both the flag and something to choose from; options alone do not
    // bring it up.
    void offerEverything() {
        scrubber->setValueForKeyPath(true, "canShowMediaSelectionButton");
        host->setOptions({"English", "French"}, {});
        host->allowPictureInPicture();
    }
};

TEST_F(KeyrailHostScrubber, TheOptionalButtonsNeedAUseAndRoom) {
    host->setOptions({"English", "French"}, {});
    EXPECT_THAT(strip.labels(), ElementsAre(playLabel));
    offerEverything();

    using Labels = std::vector<std::string>;
    const Labels all{playLabel, optionsLabel, startPictureLabel};
    // The options button needs 299 points and the picture button 66 more, 365. Both sides of each
    // limit are tried, and 500 at the end shows that the buttons come back.
    for (const auto& [points, count] : {std::pair{365, 3}, {364, 2}, {299, 2}, {298, 1}, {72, 0}, {500, 3}}) {
        setWidth(points, 0.1);
        advance(0.2);
        // At 72 points the scrubber is collapsed and there is no slider to examine.
        if (count == 0)
            continue;
        EXPECT_EQ(strip.labels(), Labels(all.begin(), all.begin() + count)) << points;
        EXPECT_EQ(slider()->trackView()->hasRoundedCorners(), count == 1) << points;
    }

    host->setContentDuration(PNInfinity);
    EXPECT_THAT(strip.labels(), ElementsAre(backLabel, playLabel, aheadLabel, optionsLabel, startPictureLabel));
    // Live content keeps its row of three and drops the picture button first.
    setWidth(300);
    EXPECT_THAT(strip.labels(), ElementsAre(backLabel, playLabel, aheadLabel, optionsLabel));
}

TEST_F(KeyrailHostScrubber, PictureInPictureIsToggledWhenTheModelCan) {
    offerEverything();
    strip.click(button(startPictureLabel));
    EXPECT_TRUE(host->isPictureInPictureActive());
    host->setCanTogglePictureInPicture(false);
    // The label has changed with the state, so the button is looked up again. Losing the ability
    // to toggle disables the button but does not remove it.
    const auto stop = button("Stop picture in picture");
    ASSERT_TRUE(stop);
    EXPECT_FALSE(stop->isEnabled());
}

TEST_F(KeyrailHostScrubber, TheHostShowsTheOptionListAndClosesItBeforeTheChoiceIsMade) {
    offerEverything();
    host->setAudio("English");
    const auto listItem = PNMake<PNCustomKeyrailItem>("list");
    const auto popover = PNMake<PNPopoverKeyrailItem>("popover", PNMake<PNKeyrail>());
    popover->popoverKeyrail()->setEscapeKeyReplacementItem(listItem);
    // The scrubber is what the popover item shows while closed, so finding a slider at the end
    // proves that the popover has been dismissed.
    popover->setCollapsedRepresentation(scrubber);
    bar->setEscapeKeyReplacementItem(popover);
    host->present = [&](std::shared_ptr<PNViewController> list) {
        listItem->setViewController(std::move(list));
        popover->showPopover();
    };
    host->dismiss = [&] {
        // Runs in the middle of the click on "French": the old choice must still stand while the
        // list closes.
        EXPECT_EQ(host->audio(), "English");
        popover->dismissPopover();
    };

    strip.click(button(optionsLabel));
    ASSERT_TRUE(button("French"));
    strip.click(button("French"));
    EXPECT_EQ(host->audio(), "French");
    EXPECT_TRUE(slider());
}

} // namespace
