#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMLayer.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/ProbeView.h"
#include "support/toolkit/TestWindow.h"

#include <gtest/gtest.h>

namespace {

class PNAnimatorTest : public testing::Test {
protected:
    PNAnimatorTest() { window->setBackgroundColor(PNColor::blackColor()); }

    /// One second, at an even pace.
    void animate(const std::function<void()>& changes, bool isImplicit = false) {
        const auto group = [&](PNAnimationContext& context) {
            context.duration = 1;
            context.timingFunction = LMMediaTimingFunction::linear();
            context.allowsImplicitAnimation = isImplicit;
            changes();
        };
        PNAnimationContext::runAnimationGroup(group, [this] { ++completions; });
    }

    int completions = 0;
    TestClock clock;
    TestWindow window;
    std::shared_ptr<ProbeView> view = ProbeView::in(window.contentView(), {0, 0, 20, 20}, PNColor::whiteColor());
};

TEST_F(PNAnimatorTest, DrivesTheSetterToExactlyTheTargetAndThenRests) {
    int steps = 0;
    const auto observation = view->observe("alphaValue", [&] { ++steps; });
    animate([&] { view->animator().setAlphaValue(0.1); });
    clock.advance(0.5);
    EXPECT_NEAR(view->alphaValue(), 0.55, 0.02);
    EXPECT_NEAR(window.colorAt(view).red(), 0.55, 0.03);
    EXPECT_EQ(completions, 0);
    clock.advance(0.5);
    EXPECT_EQ(view->alphaValue(), 0.1);
    EXPECT_GT(steps, 50);
    EXPECT_EQ(completions, 1);
    clock.advance(0.1);
    EXPECT_FALSE(clock.hasTimers());
}

TEST_F(PNAnimatorTest, GivesWayToANewAnimationAndToADirectChange) {
    animate([&] { view->animator().setAlphaValue(0); });
    clock.advance(0.5);
    animate([&] { view->animator().setAlphaValue(1); });
    clock.advance(0.5);
    EXPECT_NEAR(view->alphaValue(), 0.75, 0.02);
    EXPECT_EQ(completions, 1);
    view->setAlphaValue(0.2);
    clock.advance(1);
    EXPECT_EQ(view->alphaValue(), 0.2);
    EXPECT_EQ(completions, 2);
}

TEST_F(PNAnimatorTest, CompletesLaterEvenWithNothingToAnimateOrATargetThatDies) {
    animate([] {});
    animate([] { PNMake<PNView>()->animator().setAlphaValue(0); });
    EXPECT_EQ(completions, 0);
    clock.advance(0.1);
    EXPECT_EQ(completions, 2);
}

/// Moves in a fifth of a second, whatever the context says.
class QuickView : public PNView {
    PN_OBJECT(QuickView, PNView);

public:
    using PNView::PNView;

    std::shared_ptr<LMBasicAnimation> defaultAnimationForKey(std::string_view key) const override {
        if (key != "frame")
            return Base::defaultAnimationForKey(key);
        auto animation = PNMake<LMBasicAnimation>();
        animation->setDuration(0.2);
        return animation;
    }
};

TEST_F(PNAnimatorTest, TakesTheDurationOfAKeysOwnAnimation) {
    const auto quick = PNMake<QuickView>(DWRect{0, 0, 20, 20});
    window.contentView().addSubview(quick);
    animate([&] { quick->animator().setFrame({100, 0, 40, 20}); });
    clock.advance(0.2);
    EXPECT_EQ(quick->frame(), DWRect(100, 0, 40, 20));
}

TEST_F(PNAnimatorTest, HidesAtOnceWhileThePictureFades) {
    animate([&] { view->animator().setHidden(true); });
    EXPECT_TRUE(view->isHidden());
    clock.advance(0.75);
    EXPECT_NEAR(window.colorAt(view).red(), 0.25, 0.03);
    animate([&] { view->animator().setHidden(false); });
    clock.advance(0.5);
    EXPECT_NEAR(window.colorAt(view).red(), 0.62, 0.03);
    view->setHidden(true);
    EXPECT_EQ(window.colorAt(view).red(), 0);
    view->setHidden(false);
    EXPECT_EQ(window.colorAt(view).red(), 1);
}

TEST_F(PNAnimatorTest, ImplicitAnimationMovesOnlyThePicture) {
    window.update();
    animate([&] { view->setFrameOrigin({200, 0}); }, true);
    EXPECT_EQ(view->frame().minX(), 200);
    const auto painted = window->paintedPixelCount();
    clock.advance(0.5);
    EXPECT_GT(window->paintedPixelCount() - painted, 20U * 20 * 25) << "frames must come by themselves";
    EXPECT_EQ(window.colorAt(window.at(110, 10)).red(), 1);
    EXPECT_EQ(completions, 0);
    clock.advance(0.6);
    EXPECT_EQ(window.colorAt(view).red(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(clock.hasTimers());
}

} // namespace
