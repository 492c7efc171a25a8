/*
 * Follows the scrubber's animated transitions between its full and collapsed forms and between
 * shown and hidden. Each test starts a change with a duration, steps the test clock to chosen
 * moments and reads the values on screen or compares whole pictures. The exact fractions come from
 * the timetable of a one-second transition, in which the collapsed form and the controls fade at
 * different times. Later tests interrupt, repeat or abandon transitions and check that nothing is
 * left over.
 */
#include "HostScrubberTest.h"
#include "platform/layers/LMLayer.h"
#include "support/graphics/Pixels.h"
#include "telbrin/playback/TLPlayerControllerTimeResolver.h"

using testing::ElementsAre;

namespace {

// Reads the presentation value, which is the one on screen in the middle of an animation; the
// layer's own value may already be the final one.
double opacityOf(const PNView& view) {
    return view.layer()->presentationValue("opacity").as<double>();
}

LMTransform3D transformOf(const PNView& view) {
    return view.layer()->presentationValue("transform").as<LMTransform3D>();
}

class HostScrubberTransitions : public HostScrubberTest {
protected:
    HostScrubberTransitions() {
        // A fixed time and one second on the clock let the strip come to rest before a test takes
        // its first picture.
        host->setTime(40);
        advance(1);
    }

    // Both forms are found by their place among the subviews, the controls first and the collapsed
    // form last.
    const PNView& controls() const { return *scrubber->subviews().front(); }
    const PNView& collapsedForm() const { return *scrubber->subviews().back(); }

    std::shared_ptr<DWImage> picture() {
        strip.update();
        return strip.strip().snapshot();
    }
    /// From 0 to 255.
    int differenceFrom(const std::shared_ptr<DWImage>& earlier) {
        return largestDifference(picture()->pixels(), earlier->pixels());
    }
};

TEST_P(HostScrubberTransitions, CollapsesAtSeventyTwoPointsUnlessForbidden) {
    // Sets the frame directly, without the width constraint, so that even NaN can be tried. The
    // limit of 72 is included, and NaN counts as wide.
    const auto setFrameWidth = [&](double points) {
        scrubber->setFrame({0, 0, points, 30});
        return scrubber->isCollapsed();
    };
    EXPECT_FALSE(setFrameWidth(72.5));
    EXPECT_FALSE(setFrameWidth(PNNaN));
    EXPECT_TRUE(setFrameWidth(72));
    EXPECT_FALSE(setFrameWidth(73));
    scrubber->setCanCollapse(false);
    EXPECT_FALSE(setFrameWidth(0));
}

TEST_P(HostScrubberTransitions, TheControlsShrinkAsOnePictureIntoTheButton) {
    const DWRect sliderFrame = frameOf(slider());
    const int requests = host->previewRequestCount;
    setWidth(72, 1);

    // Half of the controls' fade is over at 0.375 seconds, while the collapsed form has not begun
    // to appear.
    advance(0.375);
    EXPECT_NEAR(opacityOf(controls()), 0.5, 1e-6);
    EXPECT_EQ(opacityOf(collapsedForm()), 0);
    // The scale is on its way from 1 towards 5/9, which is 1/1.8, the counterpart of the 1.8 at
    // which the collapsed form starts.
    EXPECT_THAT(transformOf(controls()).a, testing::AllOf(testing::Gt(5.0 / 9), testing::Lt(1)));
    EXPECT_NEAR(transformOf(controls()).apply(DWPoint{0, 15}).y, 15, 1e-6);
    EXPECT_LT(transformOf(*button(playLabel)).tx, 0);
    // The controls shrink by their transform alone. A slider laid out anew for each width would
    // change its frame here.
    EXPECT_EQ(frameOf(slider()), sliderFrame);
    EXPECT_EQ(slider()->layer()->presentationValue("bounds").as<DWRect>().size, sliderFrame.size);

    // At 0.725 seconds the collapsed form is half visible, and its scale has gone evenly from 1.8
    // towards 1: 1.8 - 0.58 = 1.22.
    advance(0.35);
    EXPECT_NEAR(opacityOf(collapsedForm()), 0.5, 1e-6);
    EXPECT_NEAR(transformOf(collapsedForm()).a, 1.8 - 0.8 * 0.725, 1e-6);

    advance(0.3);
    EXPECT_THAT(strip.labels(), ElementsAre(expandLabel));
    EXPECT_EQ(controls().frame().width(), 72);
    EXPECT_EQ(host->previewRequestCount, requests);
}

TEST_P(HostScrubberTransitions, TheControlsGrowOutOfTheButtonAlreadyLaidOut) {
    const DWRect sliderFrame = frameOf(slider());
    const auto expanded = picture();
    setWidth(72);
    setWidth(500, 1);

    advance(0.2);
    EXPECT_EQ(opacityOf(controls()), 0);
    // The collapsed form fades out over the first 0.55 seconds, so at 0.2 about 0.64 of it is
    // left.
    EXPECT_NEAR(opacityOf(collapsedForm()), 1 - 0.2 / 0.55, 1e-6);
    EXPECT_EQ(slider()->layer()->presentationValue("bounds").as<DWRect>().size, sliderFrame.size);
    ASSERT_TRUE(scrubber->timeResolver()) << "the small playhead is still to be seen";

    // At 0.625 seconds the controls are half visible, the mirror image of 0.375 on the way down.
    advance(0.425);
    EXPECT_NEAR(opacityOf(controls()), 0.5, 1e-6);

    advance(0.4);
    EXPECT_EQ(differenceFrom(expanded), 0);
    EXPECT_FALSE(scrubber->timeResolver());
    // The whole gain of 100 points must go to the slider, which shows that its size is no longer
    // held fixed.
    setWidth(600);
    EXPECT_EQ(frameOf(slider()).width(), sliderFrame.width() + 100);
}

TEST_P(HostScrubberTransitions, ItLeavesInTheFirstHalfAndComesInTheSecond) {
    setHidden(true, 1);
    // The property changes at once, but the layer is hidden only when the second is over.
    EXPECT_TRUE(scrubber->isHidden());
    advance(0.25);
    // Had this started the fade again, the opacity would not be one half just below.
    setHidden(true, 1); // changes nothing
    EXPECT_FALSE(scrubber->layer()->isHidden());
    EXPECT_NEAR(opacityOf(*scrubber), 0.5, 1e-6);
    EXPECT_NEAR(transformOf(*scrubber).a, 0.99, 1e-6);
    advance(0.76);
    EXPECT_TRUE(scrubber->layer()->isHidden());

    setHidden(false, 1);
    EXPECT_FALSE(scrubber->isHidden());
    // Nothing is seen in the first half; at 0.75 seconds, midway through the second, the opacity
    // is one half.
    advance(0.4);
    EXPECT_EQ(opacityOf(*scrubber), 0);
    advance(0.35);
    EXPECT_NEAR(opacityOf(*scrubber), 0.5, 1e-6);
}

TEST_P(HostScrubberTransitions, ItFadesAboutItsOwnMiddleWhereverItLies) {
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
        // Moved before implicit animation is allowed, so only the hiding is animated.
        scrubber->setFrameOrigin({150, 0});
        context.allowsImplicitAnimation = true;
        scrubber->setHidden(true);
    });
    // The fixed point is 250, half the width in the view's own coordinates. With the origin
    // included by mistake it would be 400.
    EXPECT_NEAR(scrubber->layer()->transform().apply(DWPoint{250, 15}).x, 250, 1e-6);
}

/// Each transition and its opposite, which follows after every fraction of it: with animation and without.
TEST_P(HostScrubberTransitions, AnInterruptedOneGoesOnFromWhatIsOnScreenAndLeavesNoTrace) {
    using Change = std::function<void(bool there, double duration)>;
    // Each change takes `there` as true to perform the transition and as false to undo it, so one
    // loop serves all four.
    const std::pair<const char*, Change> changes[] = {
        {"collapse", [&](bool there, double duration) { setWidth(there ? 72 : 500, duration); }},
        {"expand", [&](bool there, double duration) { setWidth(there ? 500 : 72, duration); }},
        {"disappear", [&](bool there, double duration) { setHidden(there, duration); }},
        {"appear", [&](bool there, double duration) { setHidden(!there, duration); }},
    };
    for (const auto& [name, change] : changes) {
        setWidth(500);
        change(false, 0);
        const auto before = picture();
        for (const double elapsed : {0.0, 0.3, 0.7, 1.1}) {
            SCOPED_TRACE(testing::Message() << name << " after " << elapsed);
            change(true, 1);
            advance(elapsed);
            const auto interrupted = picture();
            // Only past the middle must a difference show, since appearing leaves the first half
            // empty.
            if (elapsed > 0.5) {
                EXPECT_GT(differenceFrom(before), 30);
            }
            change(false, 1);
            // Turning back must start from the picture on screen, so the first frame after it may
            // differ by no more than rounding.
            EXPECT_LE(differenceFrom(interrupted), 1);
            advance(1.1);
            EXPECT_EQ(differenceFrom(before), 0);

            change(true, 1);
            advance(elapsed);
            // Undoing without animation must end the running one at once. The second look, 1.1
            // seconds later, catches anything that still fires late.
            change(false, 0);
            EXPECT_EQ(differenceFrom(before), 0);
            advance(1.1);
            EXPECT_EQ(differenceFrom(before), 0);
        }
    }
}

TEST_P(HostScrubberTransitions, TheLastOfSeveralChangesInOneTurnCounts) {
    // The change without animation comes last and wins over the animated one started before it.
    setHidden(true, 1);
    setHidden(false, 0);
    EXPECT_FALSE(scrubber->isHidden());

    for (const bool hidden : {true, false, true})
        setHidden(hidden, 1);
    advance(1.1);
    EXPECT_TRUE(scrubber->layer()->isHidden());
}

TEST_P(HostScrubberTransitions, TheModelAndThenTheViewMayGoMidway) {
    const std::weak_ptr<PNObject> weakHost = host, weakScrubber = scrubber;
    setWidth(72, 1);
    setHidden(true, 1);
    advance(0.2);
    host = nullptr;
    setModel(nullptr);
    advance(0.2);
    EXPECT_TRUE(weakHost.expired());

    // The bar holds the item that holds the view, so it is dropped as well. The last second takes
    // both transitions past their end, after which nothing may keep the scrubber alive.
    strip.show(bar = nullptr);
    scrubber = nullptr;
    advance(1);
    EXPECT_TRUE(weakScrubber.expired());
}

FOR_BOTH_GENERATIONS(HostScrubberTransitions);

} // namespace
