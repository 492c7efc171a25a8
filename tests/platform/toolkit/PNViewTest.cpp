/*
 * Drives views and a view controller through a real window and checks what comes out: converted
 * rectangles, painted pixels, logged events and appearance callbacks. Most tests put ProbeViews
 * into a TestWindow, act on them, then read a colour or a log. The small classes at the top supply
 * what the tests need to watch: bindable flags, a log of controller callbacks, and a view that
 * grows children while it moves into a window. The logs are emptied as they are read, so an
 * expectation covers just the time since the last reading.
 */
#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "platform/toolkit/PNViewController.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/ProbeView.h"
#include "support/toolkit/TestWindow.h"

#include <gtest/gtest.h>

namespace {

using Log = ProbeView::Log;
constexpr PNColor red = PNColor::redColor();
constexpr PNColor white = PNColor::whiteColor();

// Both keys start false and are set through assign, so that a bound view hears of the change.
class Flags : public PNObject {
    PN_OBJECT(Flags, PNObject);

public:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("a", &Self::_a, [](Self& self, bool value) { self.assign("a", self._a, value); });
        keys.add("b", &Self::_b, [](Self& self, bool value) { self.assign("b", self._b, value); });
    }

private:
    bool _a = false;
    bool _b = false;
};

class LoggingController : public PNViewController {
    PN_OBJECT(LoggingController, PNViewController);

public:
    Log takeLog() { return std::exchange(_log, {}); }

protected:
    void viewDidLoad() override { _log.push_back("loaded"); }
    void viewWillAppear() override { _log.push_back("will appear"); }
    void viewDidAppear() override { _log.push_back("appeared"); }
    void viewWillDisappear() override { _log.push_back("will disappear"); }
    void viewDidDisappear() override { _log.push_back("disappeared"); }

private:
    Log _log;
};

/// Builds its subviews on its way into the first window.
class LateBuilder : public PNView {
    PN_OBJECT(LateBuilder, PNView);

public:
    int arrivals = 0;
    int depth = 0;

protected:
    void viewWillMoveToWindow(PNWindow*) override {
        // With depth 2 a view makes one child of depth 1, which makes one of depth 0, and there it
        // ends. The check for no subviews keeps a second move from adding another child. The depth
        // is set before addSubview because the child may be told of its window inside that call.
        if (depth > 0 && subviews().empty()) {
            const auto child = PNMake<LateBuilder>();
            child->depth = depth - 1;
            addSubview(child);
        }
    }
    // Leaving a window calls this too, with a null window, and adds 0.
    void viewDidMoveToWindow() override { arrivals += window() != nullptr; }
};

TEST(PNView, CoordinatesPixelsAndClicksAgreeThroughFlippedViews) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        TestWindow window(nullptr, {200, 100}, scale);
        const auto outer = PNMake<ProbeView>(DWRect(10, 20, 100, 60), white);
        outer->flipped = true;
        const auto inner = ProbeView::in(*outer, {30, 10, 40, 20});
        const auto mark = ProbeView::in(*inner, {0, 0, 10, 4}, red);
        window.contentView().addSubview(outer);

        // The flipped outer view counts from its top, so inner spans 10 to 30 below the top edge
        // at 80, and its lower edge is at 50 in the window. The x is 10 + 30 = 40.
        EXPECT_EQ(mark->convertRectToView(mark->bounds(), nullptr), DWRect(40, 50, 10, 4));
        // The x is 32 - 30 = 2. The y turns round between the two views: inner's lower edge lies
        // 30 below outer's top, and 30 - 27 = 3.
        EXPECT_EQ(mark->convertPointFromView({32, 27}, outer.get()), (DWPoint{2, 3}));
        EXPECT_TRUE(isCloseTo(window.colorAt(mark), red)) << scale;
        // This point is 2 above the mark's upper edge at 54, where the white of the outer view has
        // to show.
        EXPECT_TRUE(isCloseTo(window.colorAt(window.at(45, 56)), white)) << scale;
        EXPECT_EQ(window.snapshot()->width(), 200 * scale);
        window.click(window.at(41, 51));
        EXPECT_EQ(mark->takeLog(), (Log{"down", "up"}));
        EXPECT_EQ(mark->lastEvent.locationInView(*mark), (DWPoint{1, 1}));
    }
}

TEST(PNView, AlignsRectanglesToTheWindowsPixels) {
    TestWindow window(nullptr, {100, 100}, 2);
    const auto view = ProbeView::in(window.contentView(), {0.25, 0, 50, 50});
    const DWRect rect(1.1, 1.1, 3.1, 3.1);
    // Pixels are 0.5 wide, and the view starts at 0.25, between two of them. In the window the
    // rectangle runs from 1.35 to 4.45 across; inward that is 1.5 to 4, which is 1.25 and a width
    // of 2.5 in the view. The y has no such offset and goes from 1.1 to 4.2, inward 1.5 to 4.
    EXPECT_EQ(view->backingAlignedRect(rect, PNAlignmentOptions::AllEdgesInward), DWRect(1.25, 1.5, 2.5, 2.5));
    EXPECT_EQ(view->backingAlignedRect(rect, PNAlignmentOptions::AllEdgesOutward), DWRect(0.75, 1, 3.5, 3.5));
    // Each edge goes to the nearest pixel: 1.35 to 1.5 and 4.45 to 4.5 across, 1.1 to 1 and 4.2 to
    // 4 upward.
    EXPECT_EQ(view->centerScanRect(rect), DWRect(1.25, 1, 3, 3));
}

TEST(PNView, FollowsItsAutoresizingMask) {
    using enum PNAutoresizingMask;
    // The parent grows by 100 across and 50 upward, and the flexible parts take that up. In the
    // last case the margins of 10 and 30 share the 100 in proportion, so the left one becomes 10 +
    // 25 = 35.
    const std::pair<PNAutoresizingMask, DWRect> cases[] = {
        {NotSizable, {10, 10, 60, 20}},
        {WidthSizable | HeightSizable, {10, 10, 160, 70}},
        {MinXMargin | MinYMargin, {110, 60, 60, 20}},
        {MinXMargin | MaxXMargin, {35, 10, 60, 20}},
    };
    for (const auto& [mask, expected] : cases) {
        const auto parent = PNMake<PNView>(DWRect(0, 0, 100, 50));
        const auto view = ProbeView::in(*parent, {10, 10, 60, 20});
        view->setAutoresizingMask(mask);
        parent->setFrameSize({200, 100});
        parent->layoutSubtreeIfNeeded();
        EXPECT_EQ(view->frame(), expected) << view->frame().description();
    }
}

TEST(PNView, PaintsInOrderAndOnlyWhatChanged) {
    TestWindow window;
    const auto front = ProbeView::in(window.contentView(), {10, 10, 40, 20}, red);
    const auto back = PNMake<ProbeView>(DWRect(10, 10, 40, 20), white);
    // Below with no sibling named means behind all of them, so front still shows although it was
    // added first.
    window.contentView().addSubview(back, PNWindowOrderingMode::Below, nullptr);
    EXPECT_TRUE(isCloseTo(window.colorAt(front), red));

    // Read after colorAt has had the window painted, so that the difference further down holds
    // just the one change.
    const auto painted = window->paintedPixelCount();
    front->color = PNColor::blackColor();
    front->setNeedsDisplay();
    window.update();
    EXPECT_EQ(window->paintedPixelCount() - painted, 40U * 20);

    // A change made while hidden is there when the view shows again.
    front->setHidden(true);
    front->color = red;
    front->setNeedsDisplay();
    EXPECT_TRUE(isCloseTo(window.colorAt(front), white));
    front->setHidden(false);
    EXPECT_TRUE(isCloseTo(window.colorAt(front), red));
    // Adding a view that is already a subview moves it to the front, over the red one.
    window.contentView().addSubview(back);
    EXPECT_TRUE(isCloseTo(window.colorAt(front), white));
}

TEST(PNView, IsHiddenWhileAnyHiddenBindingSaysSo) {
    const auto flags = PNMake<Flags>();
    const auto view = PNMake<PNView>();
    view->bind("hidden", *flags, "a");
    view->bind("hidden2", *flags, "b", PNBindingOptions::negated());
    // Both flags are false: "a" says shown, but the negated "b" says hidden, and one such binding
    // is enough.
    EXPECT_TRUE(view->isHidden());
    flags->setValueForKeyPath(true, "b");
    EXPECT_FALSE(view->isHidden());
    flags->setValueForKeyPath(true, "a");
    flags->setValueForKeyPath(true, "b");
    EXPECT_TRUE(view->isHidden());
    // From here just the negated "b" counts. It is true, so the view shows although "a" is still
    // true.
    view->unbind("hidden");
    flags->setValueForKeyPath(true, "b");
    EXPECT_FALSE(view->isHidden());
}

TEST(PNView, SubviewsBuiltOnTheWayIntoAWindowArriveOnce) {
    const auto view = PNMake<LateBuilder>();
    view->depth = 2;
    TestWindow window(view);
    const auto& grandchild = static_cast<LateBuilder&>(*view->subviews().at(0)->subviews().at(0));
    EXPECT_EQ(grandchild.window(), window.window().get());
    // The grandchild could hear of the window twice, from being added and from its ancestors
    // passing the move down. It has to hear once.
    EXPECT_EQ(grandchild.arrivals, 1);
    // The view would become its own descendant, so the call has to throw instead of closing the
    // circle.
    EXPECT_THROW(view->subviews()[0]->addSubview(view), std::logic_error);
}

TEST(PNView, SurvivesAnArchiveWithItsSubviews) {
    const auto view = PNMake<PNView>(DWRect(1, 2, 30, 40));
    view->addSubview(PNMake<PNView>(DWRect(5, 5, 10, 10)));
    view->subviews()[0]->setHidden(true);
    const auto copy = PNKeyedUnarchiver::unarchiveObject<PNView>(PNKeyedArchiver::archivedData(view));
    // The size is looked at only if there is a copy, and ASSERT ends the test before the lines
    // below use either.
    ASSERT_TRUE(copy && copy->subviews().size() == 1);
    EXPECT_EQ(copy->frame(), view->frame());
    EXPECT_TRUE(copy->subviews()[0]->isHidden());
}

TEST(PNViewController, HearsItsViewComeAndGo) {
    const Log appearing{"will appear", "appeared"};
    const Log disappearing{"will disappear", "disappeared"};
    TestWindow window;
    const auto controller = PNMake<LoggingController>();
    const auto holder = PNMake<PNView>();
    // Asking for the view loads it. The holder is in no window yet, so nothing has appeared.
    holder->addSubview(controller->view());
    EXPECT_EQ(controller->takeLog(), Log{"loaded"});

    window.contentView().addSubview(holder);
    EXPECT_EQ(controller->takeLog(), appearing);
    // The controller sits between its view and the view's superview: the chain runs from the view
    // to the controller to the holder.
    EXPECT_TRUE(holder->isInResponderChainOf(controller.get()));
    EXPECT_TRUE(controller->isInResponderChainOf(controller->view().get()));
    holder->setHidden(true);
    EXPECT_EQ(controller->takeLog(), disappearing);
    holder->setHidden(false);
    EXPECT_EQ(controller->takeLog(), appearing);
    // The views stay where they are in the tree; a window that goes off the screen is enough to
    // make them disappear.
    window->orderOut();
    EXPECT_EQ(controller->takeLog(), disappearing);
    window->orderFront();
    EXPECT_EQ(controller->takeLog(), appearing);
    holder->removeFromSuperview();
    EXPECT_EQ(controller->takeLog(), disappearing);
}

} // namespace
