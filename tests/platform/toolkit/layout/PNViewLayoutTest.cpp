/*
 * Places views by constraints and compares the frames that layout gives them with sums worked out
 * by hand. The sums start from a root of 200 by 100 whose y axis points up, while offsets from a
 * top anchor count downwards. A frame is relative to the superview of its view. Conflicts and
 * refused changes come out of takeReports(), whereas constraints that cannot be built or activated
 * throw.
 */
#include "platform/toolkit/layout/LayoutFixture.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/layout/PNAutoresizingMaskLayoutConstraint.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestWindow.h"

namespace {

using PNViewLayout = LayoutFixture;
using enum PNLayoutOrientation;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(PNViewLayout, HuggingAndCompressionDecideWhoGivesWay) {
    const auto a = addBox(*root, 60, 10), b = addBox(*root, 60, 10);
    PNVisualFormat({{"a", a}, {"b", b}}).activate("H:|[a][b]|");
    // The boxes want 120 of the 200 that the chain must fill. The one that hugs its content more
    // keeps its width, so a stays at 60 and b takes 140.
    a->setContentHuggingPriority(251, Horizontal);
    a->setContentCompressionResistancePriority(749, Horizontal);
    EXPECT_EQ(frameOf(b), DWRect(60, 0, 140, 10));

    // Now 20 are missing. At 749, a resists compression less than b does, so a shrinks to 40 and b
    // keeps its 60.
    root->setFrameSize({100, 100});
    EXPECT_EQ(frameOf(b), DWRect(40, 0, 60, 10));

    b->size.width = 70;
    b->invalidateIntrinsicContentSize();
    EXPECT_EQ(frameOf(a).width(), 30);
    EXPECT_EQ(a->resizeCount, 3);
    // The fitting size disregards the present width of 100 and grants both wishes, 60 + 70.
    // Nothing ties the height to the boxes, hence 0.
    EXPECT_EQ(root->fittingSize(), (DWSize{130, 0}));
}

TEST_F(PNViewLayout, InsetsAndBaselinesHoldAcrossFlippedLevels) {
    const auto holder = addBox(*root, 100, 50);
    holder->flipped = true;
    const auto knob = addBox(*holder, 6, 20);
    // Top, left, bottom, right. Constraints place the alignment rect, and the frame is that rect
    // grown by the insets: 6 + 66 + 66 = 138 wide, 20 + 1 + 3 = 24 high.
    knob->insets = {1, 66, 3, 66};
    const auto label = addBox(*root, 30, 15);
    label->baseline = 3;
    PNLayoutConstraint::activate({
        holder->leftAnchor() == root->leftAnchor() + 10,
        holder->topAnchor() == root->topAnchor() + 5,
        knob->leftAnchor() == root->leftAnchor() + 30,
        knob->topAnchor() == root->topAnchor() + 25,
        label->leftAnchor() == knob->rightAnchor(),
        label->firstBaselineAnchor() == knob->bottomAnchor(),
    });
    // The alignment rect lies 30 - 10 = 20 from the left of holder and 25 - 5 = 20 below its top.
    // Less the insets that is x = -46 and, since holder is flipped, y = 19.
    EXPECT_EQ(frameOf(knob), DWRect(-46, 19, 138, 24));
    EXPECT_EQ(knob->alignmentRectForFrame(knob->frame()), DWRect(20, 20, 6, 20));
    // The aligned bottom of knob is 45 below the top of root, at y = 55. The baseline is 3 above
    // the lower edge of label, which puts that edge at 52.
    EXPECT_EQ(frameOf(label), DWRect(36, 52, 30, 15));
}

TEST_F(PNViewLayout, GuidesTakePart) {
    const auto guide = PNMake<PNLayoutGuide>();
    root->addLayoutGuide(guide);
    const auto box = addBox(*root, 20, 10);
    const PNVisualFormat format({{"guide", guide}});
    format.activate("H:|[guide]|");
    format.activate("V:|-25-[guide]");
    PNLayoutConstraint::activate({guide->heightAnchor() == root->heightAnchor() * 0.5 - 10,
                                  box->centerXAnchor() == guide->centerXAnchor(),
                                  box->centerYAnchor() == guide->centerYAnchor()});
    // The guide is 100 * 0.5 - 10 = 40 high and starts 25 below the top, so it spans y = 35 to 75.
    // The box shares its centre, (100, 55).
    EXPECT_EQ(frameOf(box), DWRect(90, 50, 20, 10));
    EXPECT_EQ(guide->frame(), DWRect(0, 35, 200, 40));
}

TEST_F(PNViewLayout, WhatConstraintsLeaveOpenStaysAsItWasGiven) {
    const auto box = addBox(*root);
    box->setFrame({10, 20, 30, 40});
    const PNLayoutConstraints push{box->leftAnchor() >= root->leftAnchor() + 50, box->widthAnchor() >= 70};
    PNLayoutConstraint::activate(push);
    EXPECT_EQ(frameOf(box), DWRect(50, 20, 70, 40));
    // The frame that was given has to outlive the solved one, or x = 10 and the width of 30 could
    // not come back.
    PNLayoutConstraint::deactivate(push);
    EXPECT_EQ(frameOf(box), DWRect(10, 20, 30, 40));
}

TEST_F(PNViewLayout, ALoneViewFitsItsContentsUntilItIsGivenASize) {
    const auto panel = PNMake<Box>();
    const auto box = addBox(*panel, 40, 20);
    box->pinEdgesTo(*panel);
    EXPECT_EQ(frameOf(panel).size, (DWSize{40, 20}));
    panel->setFrameSize({300, 30});
    EXPECT_EQ(frameOf(box).size, (DWSize{300, 30}));
}

TEST_F(PNViewLayout, AViewTooSmallForItsContentsKeepsItsFrameAndBreaksNothing) {
    const auto host = PNMake<PNView>();
    root->addSubview(host);
    const auto box = addBox(*host);
    PNVisualFormat({{"box", box}}).activate("H:|-10-[box(>=50)]-10-|");
    EXPECT_EQ(frameOf(box).width(), 50);
    EXPECT_EQ(host->frame(), DWRect());
    host->setFrameSize({100, 10});
    EXPECT_EQ(frameOf(box).width(), 80);
}

TEST_F(PNViewLayout, AConflictIsReportedOnceAndHealsWhenItEnds) {
    const auto box = addBox(*root), other = addBox(*root);
    box->setIdentifier("box");
    other->pinEdgesTo(*root);
    const auto first = box->widthAnchor() == 40, second = box->widthAnchor() >= 60;
    PNLayoutConstraint::activate({first, second});
    EXPECT_EQ(frameOf(box).width(), 40);
    EXPECT_THAT(takeReports(), ElementsAre(AllOf(HasSubstr("box.width == 40"), HasSubstr("box.width >= 60"))));

    root->setFrameSize({300, 100});
    EXPECT_EQ(frameOf(other), root->bounds());
    // The constraint that lost is still active, so it takes over without being activated again.
    first->setActive(false);
    EXPECT_EQ(frameOf(box).width(), 60);
}

TEST_F(PNViewLayout, ConstantsConflictOnlyIfTheyStillDoAtLayout) {
    const auto box = addBox(*root);
    const auto exact = box->widthAnchor() == 40, limit = box->widthAnchor() <= 50;
    PNLayoutConstraint::activate({exact, limit});
    root->layoutSubtreeIfNeeded();
    // For a moment 80 exceeds the limit of 50. By the next layout the limit is 90, and only that
    // state may be judged.
    exact->setConstant(80);
    limit->setConstant(90);
    EXPECT_EQ(frameOf(box).width(), 80);
    EXPECT_THAT(takeReports(), testing::IsEmpty());

    limit->setConstant(10);
    EXPECT_EQ(frameOf(box).width(), 80);
    EXPECT_EQ(takeReports().size(), 1U);
}

TEST_F(PNViewLayout, MistakesAreReportedAndLeaveTheRestWorking) {
    const auto box = addBox(*root);
    const auto width = box->widthAnchor() == 40;
    width->setActive(true);
    width->setConstant(PNNaN);
    EXPECT_THAT(takeReports(), ElementsAre(HasSubstr("width == 40")));

    EXPECT_THROW((void)(box->widthAnchor() == PNNaN), PNInvalidArgumentException);
    EXPECT_THROW((void)(box->leftAnchor() == 5), PNInvalidArgumentException);
    EXPECT_THROW((void)(box->leftAnchor() == root->topAnchor()), PNInvalidArgumentException);
    // Leading is left or right depending on the layout direction, so it does not mix with a fixed
    // side.
    EXPECT_THROW((void)(box->leftAnchor() == root->leadingAnchor()), PNInvalidArgumentException);
    EXPECT_THROW(box->pinEdgesTo(*PNMake<PNView>()), PNGenericException);
    // A view takes constraints on itself and its descendants, and root is outside box.
    EXPECT_THROW(box->addConstraints({box->widthAnchor() == root->widthAnchor()}), PNGenericException);
    EXPECT_EQ(frameOf(box).width(), 40);
}

TEST_F(PNViewLayout, LeavingEndsOnlyTheConstraintsThatReachOutside) {
    const auto objectCount = PNObject::liveCount();
    {
        auto holder = addBox(*root);
        auto box = addBox(*holder);
        const auto inside = box->pinEdgesTo(*holder).front();
        const auto outside = box->widthAnchor() == root->widthAnchor();
        outside->setActive(true);
        EXPECT_EQ(frameOf(holder).width(), 200);

        // Of the two, only outside crosses the edge of the removed subtree.
        holder->removeFromSuperview();
        EXPECT_TRUE(inside->isActive());
        EXPECT_FALSE(outside->isActive());
        root->layoutSubtreeIfNeeded();

        // Constraints do not keep their views alive. Once the views are gone, inside is inactive
        // and can still be changed without effect, but outside can no longer be activated.
        holder = box = nullptr;
        EXPECT_FALSE(inside->isActive());
        inside->setConstant(3);
        EXPECT_THROW(outside->setActive(true), PNGenericException);
    }
    EXPECT_EQ(PNObject::liveCount(), objectCount);
}

TEST_F(PNViewLayout, MaskConstraintsMoveAViewAsItsMaskWould) {
    const DWRect start(20, 10, 60, 40);
    // Six bits give 64 masks. The mask itself resizes plain, and box has to end up in the same
    // place through constraints, despite its insets.
    for (unsigned bits = 0; bits < 64; ++bits) {
        const auto outer = PNMake<Box>();
        outer->flipped = bits % 3 == 0;
        outer->setFrameSize({120, 60});
        const auto plain = PNMake<PNView>(start);
        plain->setAutoresizingMask(PNAutoresizingMask(bits));
        outer->addSubview(plain);
        const auto box = addBox(*outer);
        box->insets = {1, 2, 3, 4};
        outer->addConstraints(PNAutoresizingMaskLayoutConstraint::constraintsWithAutoresizingMask(
            PNAutoresizingMask(bits), *box, start, *outer, outer->bounds()));
        EXPECT_EQ(frameOf(box), start) << bits;

        outer->setFrameSize({360, 120});
        // Layout puts edges on pixels where the mask may leave fractions, so the reference is
        // rounded first. If just the width is flexible, it takes all of the 240 added: 60 becomes
        // 300.
        EXPECT_EQ(frameOf(box), plain->centerScanRect(plain->frame())) << bits;
    }
}

TEST_F(PNViewLayout, EdgesFallOnPixelsAndNeighboursStayJoined) {
    const auto a = addBox(*root), b = addBox(*root), c = addBox(*root);
    const auto inner = addBox(*b);
    PNVisualFormat({{"a", a}, {"b", b}, {"c", c}}).activate("H:|[a][b(a)][c(a)]|");
    inner->pinEdgesTo(*c);
    for (const double scale : {1.0, 1.25, 2.0}) {
        TestWindow window(root, {200, 100}, scale);
        window.update();
        // The exact edge is 200 / 3 = 66.67. It moves to 67 at scale 1, to pixel 83 (66.4) at 1.25
        // and to pixel 133 (66.5) at 2.
        EXPECT_DOUBLE_EQ(b->frame().minX() * scale, std::round(200 * scale / 3));
        EXPECT_DOUBLE_EQ(b->frame().maxX(), c->frame().minX());
        EXPECT_DOUBLE_EQ(c->frame().maxX(), 200);
        // These edges meet only if rounding goes by the position in the window: inner is measured
        // from b, whose own origin has been rounded.
        EXPECT_DOUBLE_EQ(b->frame().minX() + inner->frame().minX(), c->frame().minX());
        EXPECT_EQ(inner->frame().width(), c->frame().width());
    }
}

TEST_F(PNViewLayout, AWindowYieldsOnlyToPrioritiesAboveItsOwn) {
    const auto host = PNMake<PNView>(root->bounds());
    host->setAutoresizingMask(PNAutoresizingMask::WidthSizable);
    root->addSubview(host);
    const auto box = addBox(*host);
    box->pinEdgesTo(*host);
    const auto width = (box->widthAnchor() >= 300)->withPriority(499);
    width->setActive(true);
    TestWindow window(root, {200, 100});
    window.update();
    EXPECT_EQ(box->frame().width(), 200);

    // The priority with which the window holds its size lies between 499 and 501, so this small
    // step makes it grow to 300.
    width->setPriority(501);
    window.update();
    EXPECT_EQ(window->frame().size, (DWSize{300, 100}));
    EXPECT_EQ(box->frame(), DWRect(0, 0, 300, 100));

    // 250 is asked for twice because a repeated request must be refused too. 400 satisfies the
    // minimum of 300 and is granted.
    for (const auto& [asked, given] : {std::pair{250.0, 300.0}, {250.0, 300.0}, {400.0, 400.0}}) {
        window->setContentSize({asked, 100});
        window.update();
        EXPECT_EQ(window->frame().width(), given);
        EXPECT_EQ(host->frame().width(), given);
    }
}

TEST_F(PNViewLayout, AnAnimatedConstantMovesTheViewGradually) {
    TestClock clock;
    const auto box = addBox(*root);
    const auto width = box->widthAnchor() == 10;
    width->setActive(true);
    TestWindow window(root, {200, 100});
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
        context.duration = 1;
        PNAnimator(*width).setValueForKey(110.0, "constant");
    });
    clock.advance(0.5);
    window.update();
    // Halfway from 10 to 110 is 60. The tolerance leaves room for an easing curve (25 to 95) but
    // rules out a jump and a standstill.
    EXPECT_NEAR(box->frame().width(), 60, 35);
    clock.advance(0.6);
    window.update();
    EXPECT_EQ(box->frame().width(), 110);
}

TEST_F(PNViewLayout, ALayoutThatNeverSettlesIsGivenUp) {
    const auto box = addBox(*root);
    const auto width = box->widthAnchor() == 10;
    width->setActive(true);
    // Each new frame changes the constant, which changes the frame again. Without a limit on its
    // rounds, the layout below would not return.
    const auto observation = box->observe("frame", [&] { width->setConstant(width->constant() + 1); });
    root->layoutSubtreeIfNeeded();
    EXPECT_THAT(takeReports(), ElementsAre(HasSubstr("does not settle")));
}

} // namespace
