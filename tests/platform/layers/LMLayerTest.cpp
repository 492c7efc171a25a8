/*
 * Changes a layer tree, moves a test clock by hand and compares the colours or presentation values
 * that result. The fixture puts one red layer on a test screen and shows a frame before each test
 * body, because a layer that has not been shown does not animate implicitly. Model values change
 * at once while presentation values follow the running animations, so tests read both.
 * Transactions are local objects whose settings hold until their scope ends.
 */
#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"
#include "support/graphics/Pixels.h"
#include "support/layers/TestScreen.h"
#include "support/runtime/TestClock.h"

#include <numbers>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr PNColor red{1, 0, 0};
constexpr PNColor blue{0, 0, 1};
constexpr LMTransaction::Settings oneLinearSecond{.duration = 1, .timingFunction = LMMediaTimingFunction::linear()};

struct StopRecorder final : LMAnimationDelegate {
    void animationDidStop(LMAnimation&, bool finished) override { stops.push_back(finished); }

    std::vector<bool> stops;
};

std::shared_ptr<LMBasicAnimation> animation(const char* key, double from, double to, double duration) {
    auto result = PNMake<LMBasicAnimation>(key);
    result->setFromValue(from);
    result->setToValue(to);
    result->setDuration(duration);
    return result;
}

class LMLayerTest : public testing::Test {
protected:
    // Members are built before this body runs, so the red layer is already in the tree when the
    // first frame is shown.
    LMLayerTest() { _screen.showFrame(); }

    double shownOpacity() const { return _layer->presentationValue("opacity").as<double>(); }

    TestClock _clock;
    TestScreen _screen;
    std::shared_ptr<LMLayer> _layer = _screen.add({0, 45, 100, 10}, red);
};

TEST_F(LMLayerTest, KeepsItsSublayersInOrderAndRefusesCycles) {
    LMLayer& root = _screen.root();
    const auto a = _layer, b = _screen.add({}), c = _screen.add({});
    root.insertSublayerBelow(a, c.get());
    EXPECT_THAT(root.sublayers(), ElementsAre(b, a, c));
    root.insertSublayerAbove(c, b.get());
    EXPECT_THAT(root.sublayers(), ElementsAre(b, c, a));
    root.insertSublayerAbove(b, c.get());
    EXPECT_THAT(root.sublayers(), ElementsAre(c, b, a));
    root.setSublayers({a, c});
    EXPECT_THAT(root.sublayers(), ElementsAre(a, c));
    EXPECT_EQ(b->superlayer(), nullptr);

    // Becoming a mask takes c out of the root's sublayers. The link counts as ancestry, so putting
    // a below its own mask throws, and giving c to b clears the mask.
    a->setMask(c);
    EXPECT_THAT(root.sublayers(), ElementsAre(a));
    EXPECT_THROW(c->addSublayer(a), PNInternalInconsistencyException);
    b->addSublayer(c);
    EXPECT_EQ(a->mask(), nullptr);
}

TEST_F(LMLayerTest, KnowsWhetherItIsOnScreen) {
    const auto inner = _screen.add({}, {}, _layer.get());
    std::vector<bool> seen;
    const auto observation = inner->observe("onScreen", [&] { seen.push_back(inner->isOnScreen()); });
    _layer->setHidden(true);
    _screen.root().addSublayer(inner);
    // Moving between two visible parents leaves the value true and adds no entry, so six steps
    // give five notifications.
    _screen.add({})->addSublayer(inner);
    _screen.compositor.setVisible(false);
    _screen.compositor.setVisible(true);
    inner->superlayer()->removeFromSuperlayer();
    EXPECT_THAT(seen, ElementsAre(false, true, false, true, false));
}

TEST_F(LMLayerTest, SettlesLayoutThatReachesBackWithinOneFrame) {
    struct Layout final : LMLayerDelegate {
        void layoutSublayersOfLayer(LMLayer& layer) override { step(layer); }

        std::function<void(LMLayer&)> step;
    };
    const auto later = _screen.add({});
    const auto layout = std::make_shared<Layout>();
    // Laying out the later layer marks _layer again within the same frame. That frame has to go on
    // until nothing is marked, and the single blue sublayer shows that _layer was laid out once.
    layout->step = [&](LMLayer& layer) {
        if (&layer == later.get())
            _layer->setNeedsLayout();
        else
            _screen.add(layer.bounds(), blue, &layer);
    };
    _screen.showFrame();
    _layer->setDelegate(layout);
    later->setDelegate(layout);
    later->setNeedsLayout();
    EXPECT_THAT(_screen.colorAt(50, 50), IsColor(blue));
    EXPECT_EQ(_layer->sublayers().size(), 1u);
    EXPECT_FALSE(_screen.compositor.needsFrame());
}

TEST_F(LMLayerTest, ShowsEachLargeBitmapReducedAndUpright) {
    auto transaction = LMTransaction::withoutActions();
    _layer->setFlipped(true);
    for (const PNColor& color : {blue, PNColor::whiteColor()}) {
        _layer->setContents(drawnImage(400, 40, [&](DWContext& context) {
            context.fillRect({0, 20, 400, 20}, color);
        }));
        // The bitmap shrinks four times to fit the layer. Point 53 is 8 past the layer's edge at
        // 45, so it shows bitmap row 32, inside the filled rows 20 to 40. Point 46 shows row 4,
        // left clear over the red background.
        EXPECT_THAT(_screen.colorAt(50, 53), IsColor(color));
        EXPECT_THAT(_screen.colorAt(50, 46), IsColor(red));
    }
}

TEST_F(LMLayerTest, AnimatesImplicitlyFromWhatIsOnScreen) {
    LMTransaction transaction(oneLinearSecond);
    _layer->setOpacity(0);
    _clock.advance(0.5);
    EXPECT_EQ(_layer->opacity(), 0);
    EXPECT_THAT(_screen.colorAt(50, 50), IsColor({1, 0, 0, 0.5}));

    // The new animation starts from the shown 0.5, not from the model value 0, so half a second
    // later it stands at 0.5 + 0.5 * 0.5 = 0.75.
    _layer->setOpacity(1);
    _clock.advance(0.5);
    EXPECT_DOUBLE_EQ(shownOpacity(), 0.75);
    EXPECT_TRUE(_screen.showFrame().isAnimating);
    _clock.advance(0.5);
    EXPECT_FALSE(_screen.showFrame().isAnimating);
    EXPECT_FALSE(_clock.hasTimers());

    _layer->setOpacity(0);
    auto immediate = LMTransaction::withoutActions();
    _layer->setOpacity(0.25);
    EXPECT_EQ(shownOpacity(), 0.25);
}

TEST_F(LMLayerTest, AnimatesImplicitlyOnlyWhenShownAndAllowed) {
    const auto fresh = _screen.add({});
    fresh->setOpacity(0.5);
    EXPECT_THAT(fresh->animationKeys(), IsEmpty());

    _layer->setAnimatesImplicitly(false);
    // An action given for a key wins over the layer's refusal to animate, and a null action wins
    // over animatesAllLayers. So setFrame animates bounds alone, and later cornerRadius animates
    // but opacity does not.
    _layer->setActions({{"bounds", animation("", 0, 0, 3)}, {"opacity", nullptr}});
    _layer->setFrame({1, 2, 3, 4});
    EXPECT_THAT(_layer->animationKeys(), ElementsAre("bounds"));
    EXPECT_EQ(_layer->animationForKey("bounds")->duration(), 3);

    LMTransaction transaction({.animatesAllLayers = true});
    _layer->setOpacity(0.5);
    _layer->setCornerRadius(2);
    EXPECT_THAT(_layer->animationKeys(), ElementsAre("bounds", "cornerRadius"));
}

TEST_F(LMLayerTest, FadesContentsAndVisibility) {
    LMTransaction transaction(oneLinearSecond);
    _layer->setContents(drawnImage(1, 1, [](DWContext& context) { context.fillRect({0, 0, 1, 1}, blue); }));
    _clock.advance(0.5);
    EXPECT_THAT(_screen.colorAt(50, 50), IsColor({0.5, 0, 0.5}));
    _clock.advance(0.5);
    // A hidden layer is still drawn while it fades: after 0.75 of the second, a quarter of its
    // blue is left.
    _layer->setHidden(true);
    _clock.advance(0.75);
    EXPECT_THAT(_screen.colorAt(50, 50), IsColor({0, 0, 1, 0.25}));
}

TEST_F(LMLayerTest, RunsAGroupsAnimationsOnItsTime) {
    const auto late = animation("opacity", 0.2, 0.6, 0.5);
    late->setBeginTime(0.25);
    late->setFillMode(LMFillMode::Backwards);
    late->setTimingFunction(LMMediaTimingFunction::easeInEaseOut());
    const auto group = PNMake<LMAnimationGroup>(LMAnimationGroup::Animations{late});
    group->setDuration(1);
    _layer->addAnimation(group, "fade");
    // Samples are 0.125 seconds apart. Until 0.25 the backwards fill holds 0.2. At 0.375 the child
    // is a quarter through, where easing gives about 0.129, so 0.2 + 0.4 * 0.129 = 0.2517. At 0.75
    // it has ended without a forward fill, and the layer's own opacity of 1 returns.
    for (const double expected : {0.2, 0.2, 0.2, 0.2517, 0.4, 0.5483, 1.0}) {
        EXPECT_NEAR(shownOpacity(), expected, 0.001);
        _clock.advance(0.125);
    }
}

TEST_F(LMLayerTest, SpinsForeverWithoutATimerAndRestsWhenHidden) {
    const auto spin = animation("transform.rotation", 0, 2 * std::numbers::pi, 1);
    spin->setRepeatCount(PNInfinity);
    _layer->addAnimation(spin, "spin");
    _clock.advance(7.25);
    // After seven and a quarter turns the wide strip stands upright around its centre at (50, 50),
    // so it reaches (50, 90).
    EXPECT_THAT(_screen.colorAt(50, 90), IsColor(red));
    EXPECT_FALSE(_clock.hasTimers());

    auto transaction = LMTransaction::withoutActions();
    _layer->setHidden(true);
    EXPECT_FALSE(_screen.showFrame().isAnimating);
}

TEST_F(LMLayerTest, ReportsStopsAndCompletionsLaterAlsoOutsideAWindow) {
    auto layer = PNMake<LMLayer>();
    const auto recorder = std::make_shared<StopRecorder>();
    const auto fade = animation("opacity", 0, 1, 1);
    fade->setDelegate(recorder);
    bool isComplete = false;
    {
        LMTransaction outer;
        // This runs before inner exists, so the block belongs to outer, yet it waits for the
        // animation added under inner.
        LMTransaction::setCompletionBlock([&] { isComplete = true; });
        LMTransaction inner;
        layer->addAnimation(fade, "fade");
        // Reusing the key replaces the first animation, which causes the unfinished stop. The
        // delegate hears of it only once the clock moves.
        layer->addAnimation(fade, "fade");
    }
    EXPECT_THAT(recorder->stops, IsEmpty());
    _clock.advance(0.9);
    EXPECT_THAT(recorder->stops, ElementsAre(false));
    EXPECT_FALSE(isComplete);
    _clock.advance(0.2);
    EXPECT_THAT(recorder->stops, ElementsAre(false, true));
    EXPECT_TRUE(isComplete);

    layer->addAnimation(fade, "fade");
    // Destroying the layer ends its running animation, which is reported as unfinished.
    layer = nullptr;
    _clock.advance(2);
    EXPECT_THAT(recorder->stops, ElementsAre(false, true, false));
}

} // namespace
