/*
 * Sends mouse, key and touch input to a window and checks who receives it, through nested event
 * loops, sheets, modal windows, child windows and gesture recognizers. The fixture gives each test
 * a fresh window with one ProbeView at (10, 10, 100, 50), whose log shows the events that reached
 * it. Time stands under the control of a TestClock, so timers and delays run when a test advances
 * it. Where a handler runs a loop of its own, the input comes from a script, whose later steps run
 * while the first is still inside that handler.
 */
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNPressGestureRecognizer.h"
#include "platform/toolkit/PNWindowController.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/ProbeView.h"
#include "support/toolkit/TestWindow.h"

#include <gtest/gtest.h>

namespace {

using Log = ProbeView::Log;

// Serves as a link in the responder chain in one test and as the plain target of a recognizer in
// another.
class Counter : public PNWindowController {
    PN_OBJECT(Counter, PNWindowController);

public:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.action("count:", [](Self& self) { ++self.count; });
    }

    int count = 0;
};

// Keeps its state in two ways: the tool tip by key path and the frame through the coder. The key
// "frame" has to be the same in both coder methods.
class RestoredView : public PNView {
    PN_OBJECT(RestoredView, PNView);

public:
    std::vector<std::string> restorableStateKeyPaths() const override { return {"toolTip"}; }
    void encodeRestorableStateWithCoder(PNCoder& coder) override { coder.encodeStruct("frame", frame()); }
    void restoreStateWithCoder(PNCoder& coder) override { setFrame(coder.decodeStruct<DWRect>("frame")); }
};

class PNWindowTest : public testing::Test {
protected:
    std::shared_ptr<ProbeView> addView(const DWRect& frame) { return ProbeView::in(window.contentView(), frame); }

    // The panel comes back without having been shown; each test decides how it appears.
    std::shared_ptr<PNWindow> makePanel(const std::shared_ptr<PNView>& content) {
        auto panel = PNMake<PNWindow>(DWRect(0, 0, 80, 40), PNWindowStyleMask::Titled, window->screen());
        panel->setContentView(content);
        return panel;
    }

    // Declared before the window, so that it exists first and is destroyed after it.
    TestClock clock;
    TestWindow window;
    PNApplication& application = PNApplication::shared();
    // The initializer uses the window, so this member has to stay below it.
    std::shared_ptr<ProbeView> view = addView({10, 10, 100, 50});
};

TEST_F(PNWindowTest, ANestedLoopTakesItsEventsAndLeavesTheRest) {
    std::vector<double> positions;
    bool didFireDefaultTimer = false;
    view->acceptsFocus = true;
    // The handler stays in its own loop until the button is released. The mask leaves out key
    // events, so the "a" typed meanwhile waits and reaches the view after the loop, as "key" after
    // "down".
    view->onMouseDown = [&] {
        while (const auto event =
                   window->nextEventMatchingMask(PNEventMask::LeftMouseDragged | PNEventMask::LeftMouseUp)) {
            // Reads the application's current event and not the one returned, which checks that a
            // fetched event also becomes the current one. The drag goes to x = -90 in the window,
            // which is -100 in a view that starts at 10, and the release happens at the same
            // place.
            positions.push_back(application.currentEvent()->locationInView(*view).x);
            if (event->type == PNEventType::LeftMouseUp)
                break;
        }
    };
    // This timer is due while the nested loop runs, since the clock advances by 2, but it has to
    // wait until that loop is over.
    const auto timer = PNTimer::after(1, [&] { didFireDefaultTimer = true; });
    window.script({[&] { window.mouseDown(view); }, [&] { window.keyDown('a'); },
                   [&] { window.dragMouse(window.at(-90, 0)); }, [&] { clock.advance(2); },
                   [&] {
                       EXPECT_FALSE(didFireDefaultTimer);
                       EXPECT_EQ(view->log, Log{"down"});
                       window.mouseUp();
                   }});
    EXPECT_EQ(positions, (std::vector{-100.0, -100.0}));
    EXPECT_EQ(view->log, (Log{"down", "key"}));
    EXPECT_TRUE(didFireDefaultTimer);
    EXPECT_EQ(application.currentEvent(), nullptr);
}

TEST_F(PNWindowTest, MayBeClosedAndFreedInsideItsOwnEvent) {
    auto content = PNMake<ProbeView>();
    auto panel = makePanel(content);
    const std::weak_ptr<PNWindow> weakPanel = panel;
    const std::weak_ptr<PNView> weakContent = content;
    // Common mode lets this timer fire inside the nested loop. The exchange empties the test's
    // pointer first, so that close runs on the last reference the test holds.
    const auto closer = PNTimer::after(
        1, [&] { std::exchange(panel, nullptr)->close(); }, PNRunLoopMode::Common);
    // Closing the window ends the wait without an event. The lambda captures by reference, so it
    // adds no owner to the content that stores it.
    content->onMouseDown = [&] { EXPECT_FALSE(panel->nextEventMatchingMask(PNEventMask::LeftMouseUp)); };
    panel->makeKeyAndOrderFront();

    // Gives the test's reference away for the length of the call; otherwise the weak pointers
    // below could not expire.
    window.mouseDown(std::exchange(content, nullptr));
    window.mouseUp();
    EXPECT_TRUE(weakPanel.expired() && weakContent.expired());
    EXPECT_TRUE(window->isKeyWindow());
}

TEST_F(PNWindowTest, TrackingAreasFollowThePointerAndTheViews) {
    view->trackPointer();
    // A second view with the same frame, which lies on top of the tracked one.
    addView(view->frame());
    window.moveMouse(view);
    window.moveMouse(Spot(view).offsetBy(1, 0));
    EXPECT_EQ(view->takeLog(), Log{"entered"}) << "a view on top does not matter";

    // The pointer is outside while the button is still held, yet nothing is logged. The exit comes
    // with the release.
    window.drag(view, window.at(300, 300), [&] { EXPECT_EQ(view->takeLog(), Log{}); });
    EXPECT_EQ(view->takeLog(), Log{"exited"});
    // The pointer rests at (300, 300) and the view is moved under it, so it enters without any
    // movement of the mouse.
    view->setFrameOrigin({290, 290});
    window.update();
    window.moveMouseAway();
    EXPECT_EQ(view->takeLog(), (Log{"entered", "exited"}));
}

TEST_F(PNWindowTest, TheClearPartOfAChildWindowTracksButLetsClicksThrough) {
    view->trackPointer(PNTrackingAreaOptions::ActiveInKeyWindow);
    window.moveMouse(view);
    // The child covers x from 40 to 80 and y from 10 to 160 of the window. Its red part starts at
    // 60, which leaves the clear part just over the view.
    const auto child = PNMake<PNWindow>(window->convertRectToScreen({40, 10, 40, 150}), PNWindowStyleMask::Borderless);
    const auto content = PNMake<ProbeView>();
    const auto solid = ProbeView::in(*content, {0, 50, 40, 100}, PNColor::redColor());
    child->setOpaque(false);
    child->setBackgroundColor(PNColor::clearColor());
    child->setContentView(content);
    content->trackPointer(PNTrackingAreaOptions::ActiveInActiveApp);
    window->addChildWindow(child);

    window.click(view);
    window.click(solid);
    window.moveMouse(window.at(300, 300));
    // The exit comes before the click: the child window takes the pointer from the view below,
    // while the clear pixels still let the press through to it.
    EXPECT_EQ(view->log, (Log{"entered", "exited", "down", "up"}));
    EXPECT_EQ(solid->log, (Log{"down", "up"}));
    // One entry and one exit, since the clear and the red part both belong to the content's area.
    EXPECT_EQ(content->log, (Log{"entered", "exited"}));
    EXPECT_TRUE(window->isKeyWindow());

    // The child keeps its distance of (40, 10) from the parent as the parent moves.
    window->setFrameOrigin({0, 0});
    EXPECT_EQ(child->frame().origin, (DWPoint{40, 10}));
    window->orderOut();
    EXPECT_FALSE(child->isVisible());
}

TEST_F(PNWindowTest, AToolTipShowsAfterARestAndGoesWithAClick) {
    view->setToolTip("The camera is in use by another application.");
    window.moveMouse(view);
    // The tip is a child window, so counting those shows whether it is there.
    EXPECT_TRUE(window->childWindows().empty());
    clock.advance(1);
    EXPECT_EQ(window->childWindows().size(), 1U);
    window.click(view);
    // The pointer still rests on the view, but after a click the tip must not come back by itself.
    clock.advance(1);
    EXPECT_TRUE(window->childWindows().empty());
}

TEST_F(PNWindowTest, TabGoesInReadingOrderUnlessViewsAreLinked) {
    const auto right = addView({200, 12, 50, 40});
    const auto hidden = addView({150, 12, 20, 40});
    const auto top = addView({300, 200, 50, 20});
    for (const auto& each : {view, right, hidden, top})
        each->acceptsFocus = true;
    hidden->setHidden(true);
    const auto stops = [&](char32_t key, int count) {
        std::vector<PNResponder*> responders;
        for (int press = 0; press < count; ++press) {
            window.pressKey(key);
            responders.push_back(window->firstResponder());
        }
        return responders;
    };
    using Stops = std::vector<PNResponder*>;

    EXPECT_FALSE(application.isFullKeyboardAccessEnabled());
    // The highest view comes first. The next two differ by 2 in y and still count as one row, read
    // from left to right; the hidden one is left out, and the fourth press starts over.
    EXPECT_EQ(stops(PNTabCharacter, 4), (Stops{top.get(), view.get(), right.get(), top.get()}));
    // Pressing Tab has switched this on.
    EXPECT_TRUE(application.isFullKeyboardAccessEnabled());
    // The links form the ring top, hidden, right, view, top. The focus is on top, and the hidden
    // view is stepped over, but its own link is still followed to right.
    top->setNextKeyView(hidden.get());
    hidden->setNextKeyView(right.get());
    right->setNextKeyView(view.get());
    view->setNextKeyView(top.get());
    EXPECT_EQ(stops(PNTabCharacter, 3), (Stops{right.get(), view.get(), top.get()}));
    EXPECT_EQ(stops(PNBackTabCharacter, 2), (Stops{view.get(), right.get()}));

    right->removeFromSuperview();
    // The removed view had the focus, which falls back to the window.
    EXPECT_EQ(window->firstResponder(), window.window().get());
}

TEST_F(PNWindowTest, AnActionWithoutATargetGoesUpTheChain) {
    // Nobody in the chain knows the action yet, so it is not sent.
    EXPECT_FALSE(application.sendAction("count:", nullptr, view.get()));
    const auto controller = PNMake<Counter>();
    controller->setWindow(window.window());
    EXPECT_TRUE(application.sendAction("count:", nullptr, view.get()));
    EXPECT_TRUE(application.sendAction("count:", nullptr, nullptr));
    // A target that is named has to take the action itself; the chain above it is not asked, so
    // the count stays at 2.
    EXPECT_FALSE(application.sendAction("count:", view.get(), nullptr));
    EXPECT_EQ(controller->count, 2);
}

TEST_F(PNWindowTest, ASheetTakesTheInputUntilItEnds) {
    Log log;
    PNObservations observations;
    for (const auto name : {PNWindowWillBeginSheetNotification, PNWindowDidEndSheetNotification})
        observations += PNNotificationCenter::defaultCenter().observe(
            name, window.window().get(), [&](const PNNotification& note) { log.push_back(note.name); });
    const auto first = makePanel(PNMake<PNView>());
    const auto second = makePanel(PNMake<PNView>());
    std::vector<PNModalResponse> responses;
    // The second sheet is asked for while the first is up, so it has to wait its turn.
    for (const auto& sheet : {first, second})
        window->beginSheet(sheet, [&](PNModalResponse response) { responses.push_back(response); });

    window.click(view);
    EXPECT_TRUE(view->log.empty());
    EXPECT_TRUE(first->isSheet() && first->isKeyWindow() && !second->isVisible());
    window->endSheet(*first);
    EXPECT_TRUE(second->isKeyWindow() && !first->isVisible());
    second->close();
    // endSheet without a response counts as OK, and a sheet that is simply closed reports Abort.
    EXPECT_EQ(responses, (std::vector{PNModalResponse::OK, PNModalResponse::Abort}));
    // A beginning and an end for each of the two sheets.
    EXPECT_EQ(log.size(), 4U);
    window.click(view);
    EXPECT_EQ(view->log, (Log{"down", "up"}));
    EXPECT_TRUE(window->isKeyWindow());
}

TEST_F(PNWindowTest, AModalWindowTakesTheInputUntilItIsStopped) {
    const auto button = PNMake<ProbeView>();
    const auto panel = makePanel(button);
    button->onMouseDown = [&] { application.stopModalWithCode(PNModalResponse::Cancel); };
    std::optional<PNModalResponse> response;
    // The call returns when the modal loop has been stopped, so the response stays empty until
    // then.
    view->onMouseDown = [&] { response = application.runModalForWindow(panel); };

    window.script({[&] { window.click(view); }, [&] { window.click(view); },
                   [&] {
                       EXPECT_TRUE(panel->isModalPanel());
                       window.click(button);
                   }});
    EXPECT_EQ(response, PNModalResponse::Cancel);
    // The second click on the view is lost to the modal loop, and so is the release that belongs
    // to the first.
    EXPECT_EQ(view->log, Log{"down"});
}

TEST_F(PNWindowTest, AFingerIsAMouseExceptOnViewsThatTakeTouches) {
    const auto touchable = addView({200, 10, 100, 50});
    touchable->setAcceptsTouchEvents(true);
    window.tap(view);
    window.tap(touchable);
    // The tap on the touchable view gives no mouse events there, and this view sees no touches.
    EXPECT_EQ(view->log, (Log{"down", "up"}));
    EXPECT_EQ(touchable->log, (Log{"touch began", "touch ended"}));
    const auto touches = touchable->lastEvent.touchesMatchingPhase(PNTouchPhase::Ended, touchable.get());
    ASSERT_EQ(touches.size(), 1U);
    // A tap lands in the middle of the view, here (50, 25) of 100 by 50.
    EXPECT_EQ(touches[0].locationInView(touchable.get()), (DWPoint{50, 25}));
}

TEST_F(PNWindowTest, AHeldFingerIsRecognizedAndLosesItsClick) {
    const auto target = PNMake<Counter>();
    view->addGestureRecognizer(PNMake<PNPressGestureRecognizer>(target.get(), "count:"));
    window.tap(view);
    clock.advance(1);
    // The finger was lifted before the press was long enough, so a later second adds nothing.
    EXPECT_EQ(target->count, 0);

    window.touch(PNTouchPhase::Began, view);
    clock.advance(1);
    EXPECT_EQ(target->count, 1);
    // Once the press is recognized, the view's last mouse event lies outside its bounds, so a
    // control that acts on a release inside would not act.
    EXPECT_FALSE(view->bounds().contains(view->lastEvent.locationInView(*view)));
    window.touch(PNTouchPhase::Ended, view);
    // The real lifting of the finger adds no third release.
    EXPECT_EQ(view->log, (Log{"down", "up", "down", "up"}));
}

TEST_F(PNWindowTest, RestoresItsViewsInAnotherWindowOfThatName) {
    const auto saved = PNMake<RestoredView>();
    window.contentView().addSubview(saved);
    window->setRestorationName("Main");
    saved->setFrame({1, 2, 3, 4});
    saved->setToolTip("tip");
    saved->invalidateRestorableState();
    // Gives the window time to save what was marked as changed.
    clock.advance(2);

    TestWindow relaunched;
    const auto restored = PNMake<RestoredView>();
    relaunched.contentView().addSubview(restored);
    // The name is set after the view has been added, because the state is expected in the view
    // right after this call.
    relaunched->setRestorationName("Main");
    EXPECT_EQ(restored->frame(), DWRect(1, 2, 3, 4));
    EXPECT_EQ(restored->toolTip(), "tip");
}

} // namespace
