/*
 * Checks how a player controller answers keys, scrolling, swipes, menu validation and named
 * actions. Events go through the shared application, whose monitor hands them to the controller
 * while they are current, because some actions read the modifiers of the current event. After each
 * event the tests compare time, rate, volume or seeks, and takeChange() tells which kind of change
 * was announced. The numbers seen there are 1 for a move in time, 2 for a change of rate and 3 for
 * volume.
 */
#include "platform/toolkit/PNApplication.h"
#include "support/playback/ScriptedPlaybackTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {
using enum PNEventModifierFlags;
using Phase = PNEventPhase;

// Stands behind the controller in the responder chain and counts what the controller did not use,
// whichever of the three handlers it comes through.
class NextResponder : public PNResponder {
public:
    void keyDown(const PNEvent&) override { ++count; }
    void keyUp(const PNEvent&) override { ++count; }
    void scrollWheel(const PNEvent&) override { ++count; }
    int count = 0;
};

PNEvent key(char32_t character, PNEventModifierFlags modifiers = None, PNEventType type = PNEventType::KeyDown) {
    return {.type = type, .modifierFlags = modifiers, .charactersIgnoringModifiers = {character}};
}

PNEvent scroll(double distance, Phase phase = Phase::None, Phase momentum = Phase::None) {
    // The sign is turned round so that a positive distance means forwards in time: scroll(5) has a
    // delta of -5 and moves a paused item from 30 to 30.1.
    return {.type = PNEventType::ScrollWheel, .scrollingDeltaX = -distance, .phase = phase, .momentumPhase = momentum};
}

class Events : public ScriptedPlaybackTest {
protected:
    /// Delivers an event as a player view does, while it is the application's current one.
    void send(const PNEvent& event) {
        auto& application = PNApplication::shared();
        // The handler runs inside sendEvent() below, so the monitor has to be in place before that
        // call. Scroll events have no case of their own and take the default branch.
        auto monitor = application.monitorEvents(PNEventMask::Any, [&](const PNEvent& current) {
            switch (current.type) {
            case PNEventType::KeyDown: controller->keyDown(current); break;
            case PNEventType::KeyUp: controller->keyUp(current); break;
            case PNEventType::Swipe: controller->swipeWithEvent(current); break;
            default: controller->scrollWheel(current);
            }
            return true;
        });
        application.sendEvent(event);
        settle();
    }

    /// The kind of change that the latest event announced, or 0.
    int takeChange() {
        // Remembers how many announcements have been seen, so each one is reported once. If
        // several came since the last call, only the latest is returned and the others are
        // skipped.
        if (std::exchange(_seen, _changes.size()) == _changes.size())
            return 0;
        return PNValueForKey(_changes.back(), TLPlayerControllerDidChangePlaybackStateByHandlingEventChangeKey)
            .as<int>();
    }

private:
    // A reference to the list that record() keeps filling, so new announcements show up here
    // without another call.
    const std::vector<PNDictionary>& _changes =
        record(TLPlayerControllerDidChangePlaybackStateByHandlingEventNotification);
    std::size_t _seen = 0;
};
} // namespace

TEST_F(Events, Keys) {
    struct Case {
        PNEvent event;
        double time, rate, volume;
        int change;
        bool isPassedOn = false;
    };
    const auto next = PNMake<NextResponder>();
    controller->setNextResponder(next.get());
    // Volume stops at its limit: a step of 0.1 takes 0.95 down to 0.85, but up only to 1. A plain
    // left arrow goes back one frame of 1/30 second, with Option to the start, and with Command it
    // scans at -2. Shift with the arrow does nothing yet is not passed on. Home and End move the
    // time without announcing a change.
    for (const Case& c : {Case{key(' '), 30, 1, 0.95, 2},
                          {key(' ', None, PNEventType::KeyUp), 30, 0, 0.95, 0},
                          {key(PNUpArrowFunctionKey), 30, 0, 1, 3},
                          {key(PNDownArrowFunctionKey), 30, 0, 0.85, 3},
                          {key(PNDownArrowFunctionKey, Option), 30, 0, 0, 3},
                          {key(PNLeftArrowFunctionKey), 30 - 1.0 / 30, 0, 0.95, 1},
                          {key(PNLeftArrowFunctionKey, Option), 0, 0, 0.95, 1},
                          {key(PNLeftArrowFunctionKey, Command), 30, -2, 0.95, 2},
                          {key(PNLeftArrowFunctionKey, Shift), 30, 0, 0.95, 0},
                          {key(PNRightArrowFunctionKey, Command | Option), 30, 2, 0.95, 2},
                          {key(PNHomeFunctionKey), 0, 0, 0.95, 0},
                          {key(PNEndFunctionKey), 60, 0, 0.95, 0},
                          {key('x'), 30, 0, 0.95, 0, true},
                          {{.type = PNEventType::ScrollWheel, .modifierFlags = Command}, 30, 0, 0.95, 0, true}}) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.event.keyCharacter()) << " "
                                        << int(c.event.modifierFlags));
        // Time, rate and volume are set anew for each case, so no row depends on the one before
        // it.
        startAt(30);
        controller->setVolume(0.95);
        // Asked before the event is sent: the controller must claim exactly those events that it
        // will not pass on.
        EXPECT_EQ(controller->canHandleSelector(&PNResponder::keyDown, c.event, false), !c.isPassedOn);
        send(c.event);
        EXPECT_NEAR(controller->currentTime(), c.time, 1e-4);
        EXPECT_EQ(controller->rate(), c.rate);
        EXPECT_NEAR(controller->volume(), c.volume, 1e-6);
        EXPECT_EQ(takeChange(), c.change);
        // Reading the count also clears it, which keeps one case's events out of the next.
        EXPECT_EQ(std::exchange(next->count, 0), c.isPassedOn ? 1 : 0);
    }
    // With true as the last argument even the space key, accepted in the table above, is refused.
    EXPECT_FALSE(controller->canHandleSelector(&PNResponder::keyDown, key(' '), true));
}

TEST_F(Events, TheShuttle) {
    // The steps below form one sequence, and a key stays held until its '-' step. Pressing l again
    // doubles rate 1 to 2, and a capital counts as the same key. While l is held, j has no effect
    // until l is released, which then plays at -1. From "+k" on, k stays held: l or j first steps
    // one frame, and repeating it plays at half speed until release.
    startAt(30);
    // '+' presses, '-' releases, '*' repeats.
    const std::tuple<const char*, double, int> steps[] = {
        {"+k", 0, 0}, {"-k", 0, 0},   {"+l", 1, 2},   {"*l", 1, 0},  {"-l", 1, 0},  {"+L", 2, 2},
        {"+j", 2, 0}, {"-l", -1, 2},  {"-j", -1, 0},  {"+j", -2, 2}, {"-j", -2, 0}, {"+k", 0, 2},
        {"+l", 0, 1}, {"*l", 0.5, 2}, {"*l", 0.5, 0}, {"-l", 0, 2},  {"+j", 0, 1},  {"*j", -0.5, 2}};
    for (const auto& [step, rate, change] : steps) {
        PNEvent event = key(step[1], None, step[0] == '-' ? PNEventType::KeyUp : PNEventType::KeyDown);
        event.isARepeat = step[0] == '*';
        send(event);
        EXPECT_EQ(controller->rate(), rate) << step;
        EXPECT_EQ(takeChange(), change) << step;
    }
    // The two single frames come from pressing l and then j with k held; the repeats add none.
    EXPECT_THAT(item().takeSteps(), ElementsAre(1, -1));
}

TEST_F(Events, WithOptionAloneAScanGoesByTenths) {
    // Bits outside the four modifier keys, such as the lock key's, do not count.
    const auto locked = Option | PNEventModifierFlags(0x10000);
    // Each row gives the rate before, the modifiers and the rate after. A tenth is added from 1
    // upwards, so a paused player goes to 1.1, and 1.95 stops at 2.0 instead of 2.05. A rate of
    // 5.0 is not lowered. With Shift or Command added, the usual larger steps apply: 1 to 2, and 2
    // to 5.
    for (const auto& [from, flags, to] : {std::tuple(0.0, Option, 1.1),
                                          {1.5, Option, 1.6},
                                          {1.95, Option, 2.0},
                                          {5.0, Option, 5.0},
                                          {1.0, locked, 1.1},
                                          {1.0, Option | Shift, 2.0},
                                          {2.0, Option | Command, 5.0}}) {
        startAt(30, from);
        auto monitor = PNApplication::shared().monitorEvents(PNEventMask::Any, [&](const PNEvent&) {
            // The call takes no event, so the modifiers can only come from the application's
            // current one; that is why it is made from within a monitor.
            controller->scanForward();
            return true;
        });
        PNApplication::shared().sendEvent({.type = PNEventType::LeftMouseUp, .modifierFlags = flags});
        EXPECT_NEAR(controller->rate(), to, 1e-6) << from << " " << unsigned(flags);
    }
}

TEST_F(Events, ASlowScrollStepsFramesAndHoldsThePlayerMeanwhile) {
    startAt(30, 1);
    // The observation is kept in a variable for the whole test, since any change of the key at any
    // point is a failure.
    auto observation = controller->observe("scrubbing", [] { ADD_FAILURE() << "a scroll is no scrub"; });
    send(scroll(0, Phase::Began));
    send(scroll(2, Phase::Changed));
    // A distance of 2 is not enough to move yet. After the next 3 the sum is 5, which gives the
    // same 0.1 second as a single wheel turn of 5.
    EXPECT_THAT(item().takeSeeks(), IsEmpty());
    clock.advance(0.3);
    send(scroll(3, Phase::Changed));
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{30.1}));
    EXPECT_EQ(takeChange(), 1);
    // The player is held at 0, but the controller goes on reporting 1, the rate to which the
    // player returns when the scroll ends.
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(controller->rate(), 1);
    send(scroll(0, Phase::Ended));
    EXPECT_EQ(player->rate(), 1);
}

TEST_F(Events, ARateThatTheHostGivesThePlayerDuringAScrollOutlastsIt) {
    // Without the host's call the end of the scroll would bring back rate 1. The 0 is the harder
    // case: a held player may stand at 0 already, so the call itself has to count, not a
    // difference in value.
    for (const float rate : {0.0F, 0.5F}) {
        startAt(30, 1);
        send(scroll(0, Phase::Began));
        player->setRate(rate);
        send(scroll(0, Phase::Ended));
        EXPECT_EQ(controller->rate(), rate);
        EXPECT_EQ(player->rate(), rate);
    }
}

TEST_F(Events, AFlickJumpsWhilePlayingAndStepsWhilePaused) {
    // A flick is a whole gesture followed by a momentum phase that repeats the distance, so a
    // handler has two chances to react to it.
    const auto flick = [&](double distance) {
        send(scroll(0, Phase::Began));
        send(scroll(distance, Phase::Changed));
        send(scroll(0, Phase::Ended));
        send(scroll(distance, Phase::None, Phase::Began));
        send(scroll(0, Phase::None, Phase::Ended));
    };
    startAt(30, 1);
    flick(-40);
    // While playing, the flick is one jump of 15 seconds and its momentum adds no second one.
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{15}));
    EXPECT_EQ(player->rate(), 1);

    startAt(30);
    send(scroll(5)); // a mouse wheel
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{30.1}));
    startAt(30);
    flick(40);
    // While paused, both halves count: 40 moves 0.8 seconds, at the same scale as 5 for 0.1, and
    // the momentum moves another 0.8.
    EXPECT_THAT(item().takeSeeks(), ElementsAre(ScriptedSeek{30.8}, ScriptedSeek{31.6}));
}

TEST_F(Events, MenuItemsAreValidatedByTheirCanKey) {
    struct Item : PNValidatedUserInterfaceItem {
        const std::string& action() const override { return name; }
        std::string name;
    } menuItem;
    // A name is valid with its colon or without, as togglePlayback: and play show.
    // seekFrameBackward: and increaseVolume: are real actions, so they are refused because of the
    // state the controller is in at the start. A selector with two arguments is refused too.
    for (const auto& [action, isValid] : std::map<std::string, bool>{{"togglePlayback:", true},
                                                                     {"play", true},
                                                                     {"seekFrameBackward:", false},
                                                                     {"seek:toleranceBefore:", false},
                                                                     {"increaseVolume:", false},
                                                                     {":", false},
                                                                     {"", false}}) {
        menuItem.name = action;
        EXPECT_EQ(controller->validateUserInterfaceItem(menuItem), isValid) << action;
    }
}

TEST_F(Events, WithoutAPlayerOrAnItemEverythingIsAccepted) {
    const auto failed = PNMake<ScriptedPlayer>(MediaScript{.isReady = false});
    failed->item().fail();
    // Three ways of having nothing to play: no player, a player without an item, and an item that
    // failed before it was ever ready.
    for (const auto& emptyPlayer : std::vector<std::shared_ptr<TLPlayer>>{nullptr, PNMake<TLPlayer>(), failed}) {
        for (const bool isLooping : {false, true}) {
            // Replaces the fixture's controller, because send() delivers to that member.
            controller = PNMake<TLPlayerController>(emptyPlayer);
            controller->setLooping(isLooping);
            for (const char* action : {"play:",
                                       "togglePlayback:",
                                       "autoplay:",
                                       "increaseVolume:",
                                       "toggleMuted:",
                                       "seekToBeginning:",
                                       "seekToEnd:",
                                       "seekFrameForward:",
                                       "seekFrameBackward:",
                                       "skipBackwardThirtySeconds:",
                                       "gotoEndOfSeekableRanges:",
                                       "beginScrubbing:",
                                       "endScrubbing:",
                                       "scanForward:",
                                       "scanBackward:",
                                       "beginScanningForward:",
                                       "endScanningForward:",
                                       "seekChapterForward:",
                                       "seekChapterBackward:",
                                       "toggleCaptions",
                                       "toggleCaptions",
                                       "pause:"}) {
                controller->performAction(action, nullptr);
                // Lets some time pass between actions, so that timers they may have started get a
                // chance to run in the middle of the sequence.
                clock.advance(0.1);
            }
            // The loop runs over the literal's whole array, so the terminating zero is sent as a
            // key as well.
            for (const char32_t character : U" jkl\uF700\uF701\uF702\uF703\uF729\uF72B") {
                send(key(character));
                send(key(character, None, PNEventType::KeyUp));
            }
            for (const Phase phase : {Phase::None, Phase::Began, Phase::Changed, Phase::Ended})
                send(scroll(40, phase));
            send({.type = PNEventType::Swipe, .deltaX = 1});
            controller->pause();
            settle();
            // Accepting an action must not leave it half done: with no item to finish a seek, the
            // controller must not stay in a seeking or scrubbing state or keep a timer.
            EXPECT_FALSE(controller->isSeeking());
            EXPECT_FALSE(controller->isScrubbing());
            EXPECT_FALSE(clock.hasTimers());
        }
    }
}
