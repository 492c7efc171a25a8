/*
 * Checks that the controller's observable keys stay true to the player, that both use one output
 * context, that requests for network use are counted, and that a controller can go away in the
 * middle of its work. The main test registers an observer for each listed key, drives the player
 * through a chain of states, and after each step compares what observers were told with what the
 * controller now answers. Since changes may arrive late, settle() comes before such comparisons.
 */
#include "platform/media/routing/TLOutputContext.h"
#include "support/playback/ScriptedPlaybackTest.h"
#include "telbrin/routing/TLOutputContextController.h"

#include <set>

using Keys = ScriptedPlaybackTest;

// Whatever happens to the player, an observer of a key must have been told the value that the key has now.
TEST_F(Keys, ObserversAreNeverLeftWithAStaleValue) {
    // A set, because the end of the test compares it directly with the set of keys that changed. A
    // key added here also needs a step that changes its value.
    const std::set<std::string> keys = {"status",
                                        "error",
                                        "seekableTimeRanges",
                                        "completelySeekable",
                                        "canPlay",
                                        "playing",
                                        "canPause",
                                        "canTogglePlayback",
                                        "volume",
                                        "muted",
                                        "hasContent",
                                        "contentDuration",
                                        "contentDimensions",
                                        "currentTime",
                                        "minTime",
                                        "maxTime",
                                        "contentDurationWithinEndTimes",
                                        "currentTimeWithinEndTimes",
                                        "loadedTimeRanges",
                                        "hasEnabledAudio",
                                        "hasVideo",
                                        "hasEnabledVideo",
                                        "hasContentChapters",
                                        "hasLiveStreamingContent",
                                        "hasSeekableLiveStreamingContent",
                                        "hasTrimmableContent",
                                        "hasShareableContent",
                                        "timeControlStatus",
                                        "canSeek",
                                        "canScanForward",
                                        "canScanBackward",
                                        "canSeekToBeginning",
                                        "canSeekToEnd",
                                        "canSeekFrameForward",
                                        "canSeekFrameBackward",
                                        "canSeekChapterForward",
                                        "allowsExternalPlayback",
                                        "playingOnExternalScreen",
                                        "externalPlaybackActive",
                                        "externalPlaybackType",
                                        "outputContext",
                                        "segmentDuration",
                                        "shouldPreventIdleSystemSleep",
                                        "shouldPreventIdleDisplaySleep",
                                        "shouldDisableAutomaticTermination",
                                        "hasMediaSelectionOptions",
                                        "hasAudioMediaSelectionOptions",
                                        "hasLegibleMediaSelectionOptions"};
    // Sizes are compared by their width alone, other numbers as doubles, so that an integer and a
    // floating value of the same size match, and the rest with ==.
    const auto isSame = [](const PNValue& a, const PNValue& b) {
        if (const auto* size = a.boxed<DWSize>())
            return PNIsSameNumber(size->width, b.as<DWSize>().width);
        return a.isNumber() ? PNIsSameNumber(a.as<double>(), b.as<double>()) : a == b;
    };

    // Observation starts from an empty player, so that the first step, which brings in an item,
    // already counts as a change.
    player->replaceCurrentItem(nullptr);
    // These two are declared before the observations that write to them, so they are destroyed
    // after them and a late notification still finds them.
    std::map<std::string, PNValue> told;
    std::set<std::string> changed;
    PNObservations observations;
    for (const std::string& key : keys) {
        // The initial notification fills the entry before any step runs. The lambda holds a
        // reference to the key, which stays valid because the set outlives the observations and is
        // not altered.
        observations += controller->observe(key, PNObserve::New | PNObserve::Initial, [&](const PNChange& change) {
            // Being told the same value again is allowed but does not count as a change. The
            // comparison has to come before the new value is stored, or nothing would ever differ.
            if (!change.isInitial && !isSame(told[key], change.newValue))
                changed.insert(key);
            told[key] = change.newValue;
        });
    }

    // It starts out not ready, so that the arrival of the item and its becoming ready are separate
    // steps, each checked on its own.
    const MediaScript feature = {.isReady = false,
                                 .chapters = {scriptedChapter("One", 0, 60), scriptedChapter("Credits", 90, 1)},
                                 .audioOptions = {scriptedOption(TLMediaTypeAudio, "English", "en"),
                                                  scriptedOption(TLMediaTypeAudio, "French", "fr")},
                                 .legibleOptions = {scriptedOption(TLMediaTypeSubtitle, "English", "en")}};
    // The order matters: item() is used by steps that need the item set before them, and
    // becomeReady() comes ahead of playing. With the forward end time at 50, setting the time to
    // 50 puts the item right at its end. The last step empties the player again, so keys must also
    // fall back.
    const std::function<void()> steps[] = {
        [&] { player->replaceCurrentItem(PNMake<ScriptedItem>(feature)); },
        [&] { item().becomeReady(); },
        [&] { player->play(); },
        [&] { player->setVolume(0.5), player->setMuted(true); },
        [&] { item().setExternalPlaybackActive(true); },
        [&] { player->setAllowsExternalPlayback(false); },
        [&] { player->setOutputContext(TLOutputContext::outputContext()); },
        [&] {
            item().setReversePlaybackEndTime({5, 1}), item().setForwardPlaybackEndTime({50, 1});
        },
        [&] { item().setTime(50); },
        [&] { item().fail(); },
        [&] { player->replaceCurrentItem(PNMake<ScriptedItem>(MediaScript::live())); },
        [&] { item().moveLiveWindow(50, 200); },
        [&] { player->replaceCurrentItem(PNMake<ScriptedItem>(MediaScript::audioOnly())); },
        [&] { player->replaceCurrentItem(nullptr); }};
    for (const auto& step : steps) {
        step();
        settle();
        // All keys are compared after each step, not just those that the step is about, so a
        // dependent key that was forgotten shows up with the step's index.
        for (const std::string& key : keys)
            EXPECT_TRUE(isSame(told[key], controller->valueForKeyPath(key))) << key << " at step " << &step - steps;
    }
    // Without this a key whose value never moved would pass the loop above on its initial
    // notification alone.
    EXPECT_EQ(changed, keys) << "the steps should move every key";
}

TEST_F(Keys, ThePlayerAndTheControllerShareOneOutputContext) {
    ASSERT_TRUE(player->outputContext());
    EXPECT_EQ(controller->outputContextController()->outputContext(), player->outputContext());

    const auto context = TLOutputContext::outputContext();
    // Covers both orders: the context set before the controller is made, and only after.
    for (const bool isSetFirst : {true, false}) {
        player = PNMake<ScriptedPlayer>();
        if (isSetFirst)
            player->setOutputContext(context);
        controller = PNMake<TLPlayerController>(player);
        const auto first = controller->outputContextController();
        // In the first round this sets the context that is already there, and the existing context
        // controller must be kept. In the second it is a real change and a new one must take its
        // place.
        player->setOutputContext(context);
        settle();
        EXPECT_EQ(player->outputContext(), context);
        EXPECT_EQ(controller->outputContextController()->outputContext(), context);
        EXPECT_EQ(controller->outputContextController() == first, isSetFirst);
    }
    // A controller without a player has no context to share, so it offers no context controller at
    // all.
    EXPECT_FALSE(PNMake<TLPlayerController>()->outputContextController());
}

TEST_F(Keys, NetworkUseWhilePausedIsCounted) {
    // Two starts need two stops: after the first stop one user is left and the setting stays on,
    // and only the second turns it off.
    controller->startUsingNetworkResourcesForLiveStreamingWhilePaused();
    controller->startUsingNetworkResourcesForLiveStreamingWhilePaused();
    controller->stopUsingNetworkResourcesForLiveStreamingWhilePaused();
    EXPECT_TRUE(item().settings().followsLiveStreamWhilePaused);
    controller->stopUsingNetworkResourcesForLiveStreamingWhilePaused();
    EXPECT_FALSE(item().settings().followsLiveStreamWhilePaused);
}

TEST_F(Keys, AControllerThatDiesMidwayLeavesNothingBehind) {
    const auto abandonBusyControllers = [&] {
        for (int i = 0; i < 20; ++i) {
            // The player is held by nothing else in the test, and the controller goes at the end
            // of each round, while its seek, playback and scan are still under way.
            const auto busy = PNMake<TLPlayerController>(PNMake<ScriptedPlayer>());
            busy->setRate(5);
            // Every second controller gets a little time after its rate is set, so that both
            // untouched and partly run work is abandoned.
            if (i % 2 == 0)
                clock.advance(0.1);
            busy->seekToTime(i);
            busy->play();
            busy->beginScanningForward();
        }
        // Work still queued runs here, when the controllers that asked for it are already out of
        // scope.
        settle();
    };
    abandonBusyControllers(); // Makes the objects that are shared for good.
    // The count is taken after a first run, so that objects made once and kept do not look like
    // leaks; the second run must then add none.
    const std::size_t count = PNObject::liveCount();
    abandonBusyControllers();
    EXPECT_EQ(PNObject::liveCount(), count);
    EXPECT_FALSE(clock.hasTimers());
}
