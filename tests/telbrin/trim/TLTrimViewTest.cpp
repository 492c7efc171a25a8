/*
 * Drives a trim view with mouse, touch, keys and accessibility calls, and checks the three values
 * bound to it and the calls its delegate gets. Model stands at both ends: the view takes start,
 * end and current from it through bindings, writes changes back, and reports tracking and popover
 * to it. The fixture's layout gives ten points for a second, or 150 when zoomed in to 4 s, and
 * many expected values follow from that. Gestures that need checks while the button is down run as
 * steps of window.script(), with the test clock moved by hand.
 */
#include "telbrin/trim/TLTrimView.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"
#include "telbrin/trim/TLTrackViewController.h"
#include "telbrin/trim/TLTrimLeafViews.h"
#include "telbrin/trim/TLTrimViewGeometry.h"

#include <gmock/gmock.h>
#include <set>

namespace {

using Part = TLTrimViewPart;
using testing::DoubleNear;
using testing::ElementsAre;

/// What the view is bound to, and its delegate.
class Model final : public PNObject, public TLTrimViewDelegate {
    PN_OBJECT(Model, PNObject);

public:
    bool trimViewCanStartTracking(TLTrimView&) override { return allowsTracking; }
    // Parts are logged as numbers; in these tests 1 is the start, 2 the end and 3 the playhead.
    void trimViewWillStartTracking(TLTrimView&, Part part) override { calls.push_back(PNFormat("start %d", part)); }
    void trimViewDidStopTracking(TLTrimView&, Part part) override { calls.push_back(PNFormat("stop %d", part)); }
    void trimViewShowTimeIndicatorPopoverWithValue(TLTrimView&, double value) override {
        calls.emplace_back("show");
        shownValue = value;
    }
    // Kept out of calls, as the value may change many times in a drag and the tests compare the
    // whole list.
    void trimViewDidChangeTimeIndicatorPopoverValue(TLTrimView&, double value) override { popoverValue = value; }
    void trimViewHideTimeIndicatorPopover(TLTrimView&) override { calls.emplace_back("hide"); }

    double start = 20;
    double end = 40;
    double current = 30;
    // NaN equals nothing, so a comparison fails as long as the delegate has not been told a value.
    double shownValue = PNNaN;
    double popoverValue = PNNaN;
    bool allowsTracking = true;
    std::vector<std::string> calls;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("start", &Self::start, [](Self& model, double value) { model.start = value; });
        keys.add("end", &Self::end, [](Self& model, double value) { model.end = value; });
        keys.add("current", &Self::current, [](Self& model, double value) { model.current = value; });
    }
};

/// A minute over 600 points, of which 20 to 40 s are selected. Zoomed in, it shows 4 s.
class TrimViewTest : public testing::Test {
protected:
    // The view is 626 wide: 600 for the track and 13 at either end, so 20 s lies at x 13 + 200 =
    // 213.
    TrimViewTest() {
        view->setStyle(TLTrimViewStyle::Large);
        view->setMaxValue(60);
        view->setDelegate(model);
        select(20, 40);
        window.contentView().addSubview(view);
        window.update();
    }

    // The setting belongs to the shared application and would otherwise carry over into later
    // tests.
    ~TrimViewTest() override { PNApplication::shared().setFullKeyboardAccessEnabled(std::nullopt); }

    void select(double start, double end) {
        // The fields are written without notice to the view, which takes the new values when it is
        // bound again.
        model->start = start;
        model->end = end;
        model->current = (start + end) / 2;
        view->bind("selectionStart", *model, "start");
        view->bind("selectionEnd", *model, "end");
        view->bind("currentValue", *model, "current");
    }

    void useKeyboard() {
        PNApplication::shared().setFullKeyboardAccessEnabled(true);
        window->makeFirstResponder(view.get());
    }

    Spot at(double x) { return {*view, {x, 25}}; }
    // Uses the geometry of the moment. A spot taken before a zoom keeps its x and may stand for
    // another time afterwards.
    Spot atTime(double time) { return at(view->geometry().xForValue(time)); }
    // The handles lie outside the selected range, so a grip is 6 points before the start or after
    // the end.
    Spot startHandle() { return atTime(model->start).offsetBy(-6, 0); }
    Spot endHandle() { return atTime(model->end).offsetBy(6, 0); }

    void expectValues(double start, double end, double current) {
        EXPECT_THAT((std::vector{model->start, model->end, model->current}),
                    ElementsAre(DoubleNear(start, 1e-6), DoubleNear(end, 1e-6), DoubleNear(current, 1e-6)));
    }

    TestClock clock;
    std::shared_ptr<Model> model = PNMake<Model>();
    std::shared_ptr<TLTrimView> view = PNMake<TLTrimView>(DWRect(100, 100, 626, 50));
    TestWindow window{nullptr, {900, 300}};
};

TEST_F(TrimViewTest, DragsMoveThePartUnderThePointerWithinItsLimits) {
    constexpr auto none = PNEventModifierFlags::None;
    constexpr auto command = PNEventModifierFlags::Command;
    // from and to are times. The press at 19.2 is 8 points before the start and on its handle;
    // dragging it to 9.2 moves the start by 10 s to 10, not to 9.2. The playhead goes along with
    // the handle that moves.
    const struct {
        const char* name;
        double from, to;
        // With Command both ends move together and keep their 20 s: a drag of 40 s to the left
        // stops at 0 to 20.
        PNEventModifierFlags modifiers;
        // NaN sets no limit. With 25, a start dragged to 10 takes the end along to 35.
        double longest;
        double start, end, current;
    } cases[] = {
        {"a grabbed handle does not jump", 19.2, 19.2, none, PNNaN, 20, 40, 20},
        {"start", 19.2, 9.2, none, PNNaN, 10, 40, 10},
        {"end", 40.5, 50.5, none, PNNaN, 20, 50, 50},
        {"start meets end", 19.2, 55, none, PNNaN, 40, 40, 40},
        {"end meets the range", 40.5, 70, none, PNNaN, 20, 60, 60},
        {"dimmed on the left", 5, 5, none, PNNaN, 5, 40, 5},
        {"dimmed on the right", 55, 55, none, PNNaN, 20, 55, 55},
        {"playhead", 25, 35, none, PNNaN, 20, 40, 35},
        {"playhead stays inside", 25, 5, none, PNNaN, 20, 40, 20},
        {"beside the track", -1, 10, none, PNNaN, 20, 40, 30},
        {"whole selection", 19.2, 9.2, command, PNNaN, 10, 30, 10},
        {"whole selection meets the range", 40.5, 0.5, command, PNNaN, 0, 20, 20},
        {"start pulls end", 19.2, 9.2, none, 25, 10, 35, 10},
        {"end pulls start", 40.5, 50.5, none, 25, 25, 50, 50},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        select(20, 40);
        view->setMaximumSelectionDuration(each.longest);
        window.setModifiers(each.modifiers);
        window.drag(atTime(each.from), atTime(each.to));
        expectValues(each.start, each.end, each.current);
    }
}

TEST_F(TrimViewTest, TheDelegateHearsOfEachTrackingOnceAndMayRefuseIt) {
    window.drag(startHandle(), startHandle().offsetBy(50, 0), [&] {
        EXPECT_DOUBLE_EQ(model->popoverValue, 25);
        window.update();
    });
    // A release hides the popover before the tracking stops; the cancelled touch below does it the
    // other way round.
    EXPECT_THAT(std::exchange(model->calls, {}), ElementsAre("start 1", "show", "hide", "stop 1"));

    window.touch(PNTouchPhase::Began, endHandle(), 1);
    // A second finger on the dimmed part must neither move anything nor begin a tracking of its
    // own.
    window.touch(PNTouchPhase::Began, atTime(5), 2);
    window.touch(PNTouchPhase::Ended, atTime(5), 2);
    window.touch(PNTouchPhase::Moved, endHandle().offsetBy(50, 0), 1);
    // The end is at 45 by now, so endHandle() is again where the finger is, and cancelling keeps
    // the value.
    window.touch(PNTouchPhase::Cancelled, endHandle(), 1);
    EXPECT_THAT(std::exchange(model->calls, {}), ElementsAre("start 2", "show", "stop 2", "hide"));
    expectValues(25, 45, 45);

    model->allowsTracking = false;
    window.click(atTime(5));
    window.tap(atTime(5));
    TLTrimViewNudgePartInDirection(*view, Part::SelectionStart, -1);
    EXPECT_THAT(model->calls, ElementsAre());
    expectValues(25, 45, 45);
}

TEST_F(TrimViewTest, ThePopoverOpensOnAHandlesValueOrElseOnTheStartOfTheRange) {
    // Has to come before the spots are worked out. The range is now 58 s, so a point is nearly 0.1
    // s, and the tolerance of 0.05 below is about half a point.
    view->setMinValue(2);
    const struct {
        const char* name;
        Spot spot;
        double shown, changed;
    } cases[] = {
        {"start handle", startHandle(), 20, 20},
        {"end handle", endHandle(), 40, 40},
        {"jump", atTime(5), 2, 5},
        {"playhead", atTime(25), 2, 25},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        select(20, 40);
        window.script({[&] { window.mouseDown(each.spot); },
                       [&] {
                           // Without a handle under the pointer the popover opens on the minimum
                           // of 2, and the true value follows as a change.
                           EXPECT_DOUBLE_EQ(model->shownValue, each.shown);
                           EXPECT_NEAR(model->popoverValue, each.changed, 0.05);
                           window.mouseUp();
                       }});
    }
}

TEST_F(TrimViewTest, AFingerMayMissTheHandlesOfTheStripStyle) {
    view->setStyle(TLTrimViewStyle::Keyrail);
    const auto geometry = view->geometry();
    // Both distances still grip the start handle. Two points further out, at -35, the press counts
    // as a jump, and at 18 it meets the playhead.
    for (const double distance : {-33, 16}) {
        const auto hit = geometry.hitTest({geometry.startX() + distance, 25});
        EXPECT_TRUE(hit.part == Part::SelectionStart && !hit.jumps) << distance;
    }
    EXPECT_TRUE(geometry.hitTest({geometry.startX() - 35, 25}).jumps);
    EXPECT_EQ(geometry.hitTest({geometry.startX() + 18, 25}).part, Part::CurrentValue);
}

TEST_F(TrimViewTest, HoldingAHandleZoomsAroundItUntilTheRelease) {
    // Taken before the zoom, and still right after it, because the zoom keeps the handle at x 213.
    const Spot handle = startHandle();
    window.script({
        [&] { window.mouseDown(handle); },
        [&] { clock.advance(0.7); },
        [&] { window.dragMouse(handle); }, // starts the wait anew
        [&] {
            // 0.7 s are not enough to begin. At 0.95 s the factor is about halfway from 1 to 15,
            // and by 1.15 s it has arrived: 60 s cut down to 4.
            clock.advance(0.7);
            EXPECT_EQ(view->zoomFactor(), 1);
            clock.advance(0.25);
            EXPECT_THAT(view->zoomFactor(), DoubleNear(8, 1));
            EXPECT_NEAR(view->geometry().startX(), 213, 1e-6);
            clock.advance(0.2);
            EXPECT_EQ(view->zoomFactor(), 15);
            window.dragMouse(handle.offsetBy(5, 0));
        },
        [&] { window.mouseUp(); },
    });
    // Zoomed in, 4 s fill 600 points, so the 5 points of the drag are 5 / 150 = 1/30 s.
    EXPECT_NEAR(model->start, 20 + 1.0 / 30, 1e-6);
    clock.advance(0.31);
    EXPECT_EQ(view->displayedMinValue(), 0);
    EXPECT_EQ(view->displayedMaxValue(), 60);

    window.drag(atTime(30), atTime(30), [&] {
        clock.advance(2);
        EXPECT_EQ(view->zoomFactor(), 1) << "the playhead never zooms";
    });

    // Any event stops the wait, and only a press or a drag starts it again.
    window.script({
        [&] { window.mouseDown(startHandle()); },
        [&] { clock.advance(0.7); },
        [&] { window.pressToStage(1); },
        [&] {
            clock.advance(2);
            EXPECT_EQ(view->zoomFactor(), 1);
            window.mouseUp();
        },
    });
}

TEST_F(TrimViewTest, ADeepPressZoomsAtOnceAndALongFilmDrawsNoHugeSelection) {
    // 7200 s cut down to 4 is a factor of 1800. At 150 points a second the selection of 2400 s
    // would be 360,000 wide, so the view has to draw a much shorter piece.
    view->setMaxValue(7200);
    select(2400, 4800);
    window.script({
        [&] { window.mouseDown(endHandle()); },
        [&] { window.pressToStage(1); },
        [&] { window.pressToStage(2); },
        [&] { clock.advance(0.31); },
        [&] {
            EXPECT_EQ(view->zoomFactor(), 1800);
            EXPECT_LT(shownViews<TLTrimSelectionView>(*view).at(0)->frame().width(), 1000);
            window.mouseUp();
        },
    });
}

TEST_F(TrimViewTest, AHandleHeldAgainstTheEdgeScrollsAndZoomsOutAfterTheLastStep) {
    // One second more than is selected, so that the scrolling end soon pulls the start along.
    view->setMaximumSelectionDuration(21);
    window.script({
        [&] { window.mouseDown(endHandle()); },
        [&] { clock.advance(1.2); },
        [&] { window.dragMouse(at(660)); },
        [&] {
            // Noted before the wait: the end and the tracks must then have moved by the same
            // amount, with the start 21 s behind.
            const double edge = view->displayedMaxValue();
            const double formerEnd = model->end;
            clock.advance(1.6);
            const double scrolled = view->displayedMaxValue() - edge;
            EXPECT_GT(scrolled, 2);
            expectValues(formerEnd + scrolled - 21, formerEnd + scrolled, formerEnd + scrolled);
            EXPECT_EQ(model->popoverValue, model->end);
            window.mouseUp();
        },
    });
    const double end = model->end;
    // The release falls inside a scroll step. After 0.15 s that step is still under way and the
    // factor stays 15; after 0.65 s both the step and the zoom out are over.
    clock.advance(0.15);
    EXPECT_EQ(view->zoomFactor(), 15);
    clock.advance(0.5);
    EXPECT_EQ(view->zoomFactor(), 1);
    EXPECT_EQ(view->displayedMinValue(), 0);
    EXPECT_EQ(model->end, end);
    EXPECT_FALSE(clock.hasTimers());
}

TEST_F(TrimViewTest, AHandleFlungPastTheEdgeStaysWhereItWasAndTravelsWithEachStep) {
    double firstOffset = PNNaN;
    std::vector<double> ends;
    std::vector<double> offsets;
    const auto note = [&] {
        ends.push_back(model->end - 40);
        offsets.push_back(view->displayedMinValue() - firstOffset);
    };
    window.script({
        [&] { window.mouseDown(endHandle()); },
        [&] { clock.advance(1.2); },
        [&] {
            ASSERT_EQ(view->zoomFactor(), 15);
            firstOffset = view->displayedMinValue();
            // Far beyond the view's 626 points in a single move. The end does not go after the
            // pointer, as the first note shows with 0.
            window.dragMouse(at(700));
        },
        [&] {
            note();
            // The steps join into an even movement of 0.4 s of film in 0.3 s of clock: 0.2 after
            // 0.15 s, 0.333 after 0.25 s and 0.733 after 0.55 s.
            clock.advance(0.15);
            note();
            clock.advance(0.1);
            note();
            clock.advance(0.3);
            note();
            window.mouseUp();
        },
    });
    // A step is a tenth of the 4 s in sight, and the handle keeps its place on the screen.
    EXPECT_THAT(
        ends, ElementsAre(0, DoubleNear(0.2, 1e-6), DoubleNear(0.2 + 0.4 / 3, 1e-6), DoubleNear(0.6 + 0.4 / 3, 1e-6)));
    EXPECT_THAT(offsets, testing::Pointwise(DoubleNear(1e-6), ends));
}

TEST_F(TrimViewTest, ScrollingEndsAtTheRangeAndAWholeSelectionStaysInIt) {
    // The start is 30 points from the left end of the track and stays there in the zoom, which is
    // 30 / 150 = 0.2 s. Scrolling stops when the left edge shows 0, and that leaves the start at
    // 0.2.
    select(3, 40);
    window.script({
        [&] { window.mouseDown(startHandle()); },
        [&] { clock.advance(1.2); },
        [&] { window.dragMouse(at(-20)); },
        [&] { clock.advance(5); },
        [&] {
            // The handle has travelled with the tracks, and a move beyond the edge takes it there.
            EXPECT_NEAR(model->start, 0.2, 1e-6);
            window.dragMouse(at(-25));
        },
        [&] {
            EXPECT_NEAR(model->start, 0, 1e-6);
            EXPECT_EQ(view->displayedMinValue(), 0);
            // Pressed in the middle of the drag: from here on the start takes the end along, 40 s
            // behind it.
            window.setModifiers(PNEventModifierFlags::Command);
            window.dragMouse(at(100));
        },
        [&] { window.dragMouse(at(110)); },
        [&] {
            // Longer than what is in sight, the selection goes with the pointer all the same.
            EXPECT_GT(model->start, 0.5);
            expectValues(model->start, model->start + 40, model->start);
            window.dragMouse(at(-5));
        },
        [&] { window.mouseUp(); },
    });
    expectValues(0, 40, 0);
}

TEST_F(TrimViewTest, AWindowThatClosesMidDragLeavesTheViewAtRest) {
    window.script({[&] { window.mouseDown(startHandle()); }, [&] { clock.advance(1.2); }, [&] { window->orderOut(); }});
    // Lets anything still timed run out. The tracking must have closed as it does on a release,
    // with hide before stop.
    clock.advance(2);
    EXPECT_THAT(model->calls, ElementsAre("start 1", "show", "hide", "stop 1"));
    EXPECT_EQ(view->zoomFactor(), 1);
}

TEST_F(TrimViewTest, ArrowKeysMoveTheFocusedPartInOneTracking) {
    // Being first responder is not enough: without full keyboard access the key changes nothing.
    window->makeFirstResponder(view.get());
    window.pressKey(PNLeftArrowFunctionKey);
    expectValues(20, 40, 30);

    useKeyboard();
    // Two steps of 3 s take the start from 20 to 14, and the limit of 24 pulls the end to 38.
    view->setMaximumSelectionDuration(24);
    window.pressKey(PNLeftArrowFunctionKey);
    clock.advance(0.4);
    window.pressKey(PNLeftArrowFunctionKey);
    expectValues(14, 38, 14);
    window.pressKey(PNTabCharacter);
    // The playhead is at the start, 14, and cannot go left; the step to the right gives 17.
    window.pressKey(PNLeftArrowFunctionKey);
    window.pressKey(PNRightArrowFunctionKey);
    expectValues(14, 38, 17);
    clock.advance(0.4);
    // Tab does not end the tracking. It ends after a pause of between 0.4 and 0.6 s, and names the
    // part that moved last.
    EXPECT_THAT(model->calls, ElementsAre("start 1"));
    clock.advance(0.2);
    EXPECT_THAT(std::exchange(model->calls, {}), ElementsAre("start 1", "stop 3"));

    // A press takes over, and keeps its hold on the handle.
    window.pressKey(PNRightArrowFunctionKey);
    // The click closes the tracking of the keys before it begins its own. It grips the handle
    // without moving it, so the end stays at 38 and the playhead goes there.
    window.click(endHandle());
    EXPECT_THAT(model->calls, ElementsAre("start 3", "stop 3", "start 2", "show", "hide", "stop 2"));
    expectValues(14, 38, 38);
}

TEST_F(TrimViewTest, TabWalksThePartsUnderARingAndThenLeaves) {
    const auto next = PNMake<TLTrimView>(DWRect(100, 20, 626, 50));
    window.contentView().addSubview(next);
    useKeyboard();
    // Each ring reaches 5 points beyond its part: the 20 points at an end of the selection frame (x 200 to 426), or
    // the playhead (x 311.5 to 314.5, y 2 to 48).
    const std::pair<Part, DWRect> rings[] = {{Part::SelectionStart, {195, -5, 30, 60}},
                                             {Part::CurrentValue, {306.5, -3, 13, 56}},
                                             {Part::SelectionEnd, {401, -5, 30, 60}}};
    // Three different addresses show that the parts have a ring each, rather than one that moves
    // about.
    std::set<const PNView*> ringViews;
    for (const auto& [part, frame] : rings) {
        window.update();
        EXPECT_EQ(TLTrimViewFocusedPart(*view), part);
        const auto shown = shownViews<TLTrimFocusRingView>(*view);
        ASSERT_EQ(shown.size(), 1U);
        const DWRect shownFrame = shown[0]->superview()->convertRectToView(shown[0]->frame(), view.get());
        EXPECT_NEAR(shownFrame.minX(), frame.minX(), 0.5);
        EXPECT_EQ(shownFrame.size, frame.size);
        EXPECT_EQ(shownFrame.minY(), frame.minY());
        ringViews.insert(shown[0].get());
        window.pressKey(PNTabCharacter);
    }
    EXPECT_EQ(ringViews.size(), 3U);
    EXPECT_TRUE(next->isFirstResponder());
    EXPECT_THAT(shownViews<TLTrimFocusRingView>(*view), ElementsAre());
    // Leaving sets the focus back, so that coming in again begins with the start.
    EXPECT_EQ(TLTrimViewFocusedPart(*view), Part::SelectionStart);
}

TEST_F(TrimViewTest, EachPartIsASliderForScreenReaders) {
    // In the order start, end, playhead, which is not the order of Tab.
    const auto sliders = PNAccessibilityUnignoredChildren(window.contentView());
    ASSERT_EQ(sliders.size(), 3U);
    EXPECT_EQ(sliders[1]->accessibilityLabel(), "Selection end");
    EXPECT_EQ(sliders[1]->accessibilityParent(), std::shared_ptr<PNAccessibility>(view));
    EXPECT_EQ(sliders[1]->accessibilityValue(), PNValue(40));
    // 3 points inside the selection still belong to the start handle, while the dimmed part at 10
    // s belongs to no slider.
    EXPECT_EQ(PNValue(view->accessibilityHitTest(atTime(20.3).location)), PNValue(sliders[0]));
    EXPECT_EQ(view->accessibilityHitTest(atTime(10).location), nullptr);

    sliders[2]->accessibilityPerformIncrement();
    expectValues(20, 40, 33);
    // An empty value is ignored, NaN counts as the lowest value, and 50 is held to the end of the
    // selection at 40.
    sliders[0]->setAccessibilityValue({});
    expectValues(20, 40, 33);
    sliders[0]->setAccessibilityValue(PNNaN);
    expectValues(0, 40, 0);
    sliders[0]->setAccessibilityValue(50);
    expectValues(40, 40, 40);
}

TEST_F(TrimViewTest, DrawsTheSelectionAndKeepsItWhileAValueIsMissing) {
    // The second round sets NaN and expects the same picture, with the playhead still drawn at 30
    // s.
    for (const double current : {30.0, PNNaN}) {
        view->setCurrentValue(current);
        EXPECT_TRUE(isCloseTo(window.colorAt(atTime(10)), PNColor::colorWithWhite(0.2)));
        EXPECT_TRUE(isCloseTo(window.colorAt(atTime(25)), PNColor::darkGrayColor()));
        EXPECT_LT(window.colorAt(atTime(30)).green(), 0.3);
        EXPECT_GT(window.colorAt(endHandle().offsetBy(0, 15)).green(), 0.7);
    }
}

TEST_F(TrimViewTest, SurvivesAnArchiveWithItsTracks) {
    view->setTrackViewControllers({PNMake<TLTrackViewController>(), PNMake<TLTrackViewController>()});
    const auto copy = PNKeyedUnarchiver::unarchiveObject<TLTrimView>(PNKeyedArchiver::archivedData(view));
    ASSERT_TRUE(copy);
    // The copy is in no window, so the layout has to be asked for before frames are compared.
    copy->layoutSubtreeIfNeeded();
    EXPECT_EQ(copy->geometry().selectionFrame(), view->geometry().selectionFrame());
    EXPECT_TRUE(std::isnan(copy->maximumSelectionDuration()));
    // Leaf views created once more beside the archived ones would show up here as a higher count.
    EXPECT_EQ(copy->subviews().size(), view->subviews().size());
    ASSERT_EQ(copy->trackViewControllers().size(), 2U);
    // The two tracks share a height of 46, and the second lies above the first, from y 23.
    const auto& upper = copy->trackViewControllers()[1]->view();
    EXPECT_EQ(upper->frame(), DWRect(0, 23, 600, 23));
    // The tracks must find the copy around them, not the view that was archived.
    EXPECT_EQ(TLEnclosingTrimView(*upper), copy.get());
}

} // namespace
