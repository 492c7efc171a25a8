/*
 * Tests how a stack view places, spreads, detaches and reattaches its views. The fixture pins the
 * stack to both sides of the root, so a test sets the root's width and compares the left edges of
 * the views that show. A listener turns the delegate's calls into short strings, which makes their
 * order and grouping easy to check. Most expected numbers follow from the boxes' widths and a
 * default spacing of 8.
 */
#include "platform/toolkit/layout/LayoutFixture.h"

#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/layout/PNVisualFormat.h"

namespace {

using enum PNStackViewGravity;
using enum PNLayoutOrientation;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down what it hears, with the number of views that are detached at that moment.
struct Listener final : PNStackViewDelegate {
    void stackViewWillDetachViews(PNStackView& stack, const PNView::Views& views) override { note("-", stack, views); }
    void stackViewDidReattachViews(PNStackView& stack, const PNView::Views& views) override { note("+", stack, views); }

    void note(std::string text, const PNStackView& stack, const PNView::Views& views) {
        for (const auto& view : views)
            text += view->identifier();
        // "-cd0" means that c and d are about to go while none is detached yet, and "+b2" that b
        // is back while two others are still away.
        calls.push_back(text + std::to_string(stack.detachedViews().size()));
    }

    std::vector<std::string> calls;
};

struct PNStackViewTest : LayoutFixture {
    PNStackViewTest() {
        root->addSubview(stack);
        // Fixes the width alone. The height is left to the stack's content.
        PNVisualFormat({{"stack", stack}}).activate("H:|[stack]|");
        stack->setDelegate(listener);
    }

    std::shared_ptr<Box> add(double width, PNStackViewGravity gravity = Leading, double height = 10) {
        auto box = PNMake<Box>(width, height);
        // Named by the count before the view is added, so the first is "a", the next "b".
        box->setIdentifier(std::string(1, static_cast<char>('a' + stack->subviews().size())));
        stack->addView(box, gravity);
        return box;
    }

    /// Of the views that show.
    std::vector<double> leftEdgesAtWidth(double width) {
        root->setFrameSize({width, 100});
        root->layoutSubtreeIfNeeded();
        std::vector<double> edges;
        for (const auto& view : stack->arrangedSubviews())
            if (!view->isHiddenOrHasHiddenAncestor())
                edges.push_back(view->frame().minX());
        return edges;
    }

    std::vector<std::string> takeCalls() { return std::exchange(listener->calls, {}); }

    std::shared_ptr<PNStackView> stack = PNStackView::stackViewWithViews({});
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(PNStackViewTest, GravitiesGatherAtTheEdgesAndInTheMiddle) {
    add(10, Trailing);
    add(20, Center, 30);
    add(20, Center);
    const auto first = add(40);
    // The edges come in gravity order, not in the order of adding. The middle pair is 20 + 8 + 20
    // = 48 wide and starts at (200 - 48) / 2 = 76.
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(0, 76, 104, 190));
    EXPECT_EQ(first->frame(), DWRect(0, 10, 40, 10));
    // Centred, the pair would start at 36, but the leading view ends at 40 and needs 8 of spacing,
    // so it is pushed to 48.
    EXPECT_THAT(leftEdgesAtWidth(120), ElementsAre(0, 48, 76, 110));
    // 40 + 20 + 20 + 10 and three spacings of 8 make 114.
    EXPECT_EQ(stack->fittingSize(), (DWSize{114, 30}));

    stack->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::RightToLeft);
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(160, 104, 76, 0));
}

TEST_F(PNStackViewTest, AViewWithoutASizeFillsTheRoomBetweenUnequalNeighbours) {
    add(30, Leading, 16);
    const auto slider = add(PNViewNoInstrinsicMetric, Center, PNViewNoInstrinsicMetric);
    add(50, Trailing);
    // It runs from 30 + 8 = 38 to 150 - 8 = 142 and is as high as the tallest neighbour. Its
    // middle is at 90, so filling the room outweighs centring.
    EXPECT_EQ(frameOf(slider), DWRect(38, 0, 104, 16));
}

TEST_F(PNStackViewTest, InsertingAndRemovingKeepCustomSpacingWithItsView) {
    const auto a = add(20), b = add(20), c = PNMake<Box>(50, 10);
    stack->setSpacing(5);
    stack->setCustomSpacing(-3, *a);
    stack->insertView(c, 1, PNStackViewGravity::Leading);
    // The custom spacing stays behind a, so c starts at 20 - 3 = 17, and b follows at 67 + 5 = 72.
    // `subviews` keeps the order of adding.
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(0, 17, 72));
    EXPECT_THAT(stack->subviews(), ElementsAre(a, b, c));

    a->removeFromSuperview();
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(0, 55));
    stack->addArrangedSubview(c);
    // Adding a view that is already arranged moves it to the end and does not list it twice.
    EXPECT_THAT(stack->arrangedSubviews(), ElementsAre(b, c));
}

TEST_F(PNStackViewTest, AChangeMadeInTheSuperviewsConstraintUpdateCountsAtOnce) {
    struct Host : PNView {
        // Runs in the middle of the pass that lays out the stack. The new spacing must count in
        // that same pass, which gives 20 + 1 = 21. The cast relies on the stack being the first
        // subview.
        void updateConstraints() override { static_cast<PNStackView&>(*subviews().front()).setSpacing(1); }
    };
    add(20);
    const auto second = add(20);
    const auto host = PNMake<Host>();
    host->addSubview(stack);
    EXPECT_EQ(frameOf(second).minX(), 21);
}

TEST_F(PNStackViewTest, DistributionsSpreadTheViews) {
    for (const double width : {20, 40, 60})
        add(width, Trailing);
    stack->setDistribution(PNStackViewDistribution::EqualSpacing);
    // 200 - 120 leaves 80, or 40 for each gap.
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(0, 60, 140));
    stack->setDistribution(PNStackViewDistribution::EqualCentering);
    // The outer centres are at 10 and 170, so the middle one is at 90 and its view starts at 70.
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(0, 70, 140));
    // Equal centres would put the middle view at 38 to 78, over the last one at 76. The minimum
    // spacing of 8 wins and moves it to 76 - 8 - 40 = 28.
    EXPECT_THAT(leftEdgesAtWidth(136), ElementsAre(0, 28, 76));
}

TEST_F(PNStackViewTest, AHiddenViewIsDetachedWithPriorityZero) {
    const auto a = add(20), b = add(20);
    stack->setVisibilityPriority(900, *a);
    a->setHidden(true);
    EXPECT_THAT(takeCalls(), ElementsAre("-a0"));
    EXPECT_EQ(stack->visibilityPriority(*a), 0);
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(0));

    b->setHidden(true);
    EXPECT_EQ(frameOf(stack).height(), 10);
    b->setHidden(false);
    stack->setDetachesHiddenViews(false);
    EXPECT_THAT(takeCalls(), ElementsAre("-b1", "+b1", "+a0"));
    // The priority reads as 0 while the view is detached for being hidden, but the 900 is
    // remembered.
    EXPECT_EQ(stack->visibilityPriority(*a), 900);
    // The view a is hidden yet attached again, so it keeps its room and b starts at 20 + 8.
    EXPECT_THAT(leftEdgesAtWidth(200), ElementsAre(28));
}

TEST_F(PNStackViewTest, TheLeastImportantViewsGoFirstAndReturnWhenTheyFit) {
    const auto a = add(50), b = add(30), c = add(10), d = add(10);
    stack->setSpacing(0);
    stack->setClippingResistancePriority(499, Horizontal);
    stack->setVisibilityPriority(900, *b);
    stack->setVisibilityPriority(899, *c);
    stack->setVisibilityPriority(899, *d);

    EXPECT_THAT(leftEdgesAtWidth(100), ElementsAre(0, 50, 80, 90));
    // One point is missing, and d alone would free enough. Views of equal priority go together, so
    // c leaves as well.
    EXPECT_THAT(leftEdgesAtWidth(99), ElementsAre(0, 50));
    EXPECT_THAT(takeCalls(), ElementsAre("-cd0"));
    // A detached view takes no hits: the point in the middle of c belongs to a. It also keeps its
    // width of 10.
    EXPECT_EQ(root->hitTest(root->convertPointFromView(c->bounds().center(), c.get())), a.get());
    EXPECT_EQ(c->frame().width(), 10);

    // The pair would fit here, but not ahead of a view that matters more.
    EXPECT_THAT(leftEdgesAtWidth(75), ElementsAre(0));
    // Having no lowered priority, a stays even where it does not fit.
    EXPECT_THAT(leftEdgesAtWidth(20), ElementsAre(0));
    EXPECT_THAT(takeCalls(), ElementsAre("-b2"));

    EXPECT_THAT(leftEdgesAtWidth(100), ElementsAre(0, 50, 80, 90));
    // The return runs from the most important down, in one call for each priority.
    EXPECT_THAT(takeCalls(), ElementsAre("+b2", "+cd0"));
}

TEST_F(PNStackViewTest, NestedStacksShrinkAndDetachFromTheInsideOut) {
    const auto volume = add(PNViewNoInstrinsicMetric), transport = add(100, Center);
    const auto holder = add(PNViewNoInstrinsicMetric, Trailing);
    stack->setSpacing(0);
    stack->setClippingResistancePriority(499, Horizontal);
    stack->setVisibilityPriority(900, *volume);
    stack->setVisibilityPriority(900, *holder);

    const auto buttons = PNStackView::stackViewWithViews({});
    buttons->setDistribution(PNStackViewDistribution::EqualSpacing);
    // Less than the outer stack's 499, so the inner one is clipped more readily.
    buttons->setClippingResistancePriority(250, Horizontal);
    for (const double priority : {897, 898, 899}) {
        buttons->addView(PNMake<Box>(28, 10), Trailing);
        buttons->setVisibilityPriority(priority, *buttons->subviews().back());
    }
    holder->addSubview(buttons);
    const PNVisualFormat format({{"buttons", buttons}, {"volume", volume}, {"holder", holder}});
    format.activate("H:|-(>=0)-[buttons(132@251)]|");
    // Equal sides keep the transport in the middle. 77 is the least width they accept, while the
    // 97 is a wish that gives way.
    format.activate("H:[volume(>=77,>=97@499,==holder)]");

    const struct {
        double width;
        std::size_t detachedSides, detachedButtons;
    } steps[] = {{400, 0, 0}, {300, 0, 0}, {254, 0, 1}, {252, 2, 0}, {254, 0, 1}, {400, 0, 0}};
    for (const auto& step : steps) {
        leftEdgesAtWidth(step.width);
        EXPECT_EQ(stack->detachedViews().size(), step.detachedSides) << step.width;
        EXPECT_EQ(buttons->detachedViews().size(), step.detachedButtons) << step.width;
        EXPECT_EQ(transport->frame().midX(), step.width / 2);
    }
}

} // namespace
