/*
 * Drives sliders by mouse, keys and accessibility calls, and checks the value that reaches a bound
 * model and how often the action is sent. The main slider runs from 0 to 100 over 200 points of
 * knob travel, so one point of movement is worth 0.5. Positions are given in the slider's own
 * coordinates.
 */
#include "platform/toolkit/controls/PNSlider.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/controls/ControlTest.h"

namespace {

/// A knob 5 points wide, as on a timeline.
class ThinCell final : public PNSliderCell {
    PN_OBJECT(ThinCell, PNSliderCell);

    // Leaves a travel of the slider's width less the knob's 5 points, so the knob's right edge
    // meets the slider's at a normalized value of 1.
    DWRect knobRect() const override {
        return {slider().normalizedValue() * (slider().bounds().width() - 5), 0, 5, slider().bounds().height()};
    }
    void drawKnob(DWContext& context, const DWRect& rect) const override {
        context.fillRect(rect, PNColor::redColor());
    }
};

class SliderTest : public ControlTest {
protected:
    SliderTest() {
        slider->setMaxValue(100);
        slider->bind(PNValueBinding, *model, "number");
    }

    /// Its knob is 18 points wide, and travels 200.
    std::shared_ptr<PNSlider> slider = add<PNSlider>({100, 100, 218, 18});
};

} // namespace

TEST_F(SliderTest, TheKnobJumpsToAPressButStaysUnderOneThatGrabsIt) {
    // A press centres the knob on the pointer: (109 - 9) / 200 = 0.5. The knob then covers 100 to
    // 118, so the press at 115 grabs it without a change or a second action.
    window.click({*slider, {109, 9}});
    EXPECT_EQ(model->number, 50);
    window.click({*slider, {115, 9}});
    EXPECT_EQ(model->actionCount, 1);

    // Grabbed off centre, the knob keeps its distance from the pointer: 50 points add 25. Leaving
    // the slider vertically does not end the drag.
    window.drag({*slider, {115, 9}}, {*slider, {165, 80}}, [&] { EXPECT_EQ(model->number, 75); });
    window.drag(slider, window.at(600, 100));
    EXPECT_EQ(model->number, 100);
}

TEST_F(SliderTest, FollowsItsDirectionAndItsCellsKnob) {
    slider->setUserInterfaceLayoutDirection(PNUserInterfaceLayoutDirection::RightToLeft);
    // Mirrored, (59 - 9) / 200 = 0.25 counts from the right and gives 75.
    window.click({*slider, {59, 9}});
    EXPECT_EQ(model->number, 75);

    const auto vertical = add<PNSlider>({400, 100, 18, 118});
    window.click({*vertical, {9, 84}});
    EXPECT_EQ(vertical->doubleValue(), 0.75);

    const auto thin = add<PNSlider>({100, 200, 205, 15});
    thin->setCell(PNMake<ThinCell>());
    // The cell's own knob sets the travel: (52.5 - 2.5) / 200 = 0.25.
    window.click({*thin, {52.5, 7}});
    EXPECT_EQ(thin->doubleValue(), 0.25);
    EXPECT_EQ(window.colorAt({*thin, {52, 1}}), PNColor::redColor());
}

TEST_F(SliderTest, AModelThatRunsOnDoesNotPullTheKnobFromUnderThePointer) {
    const auto runOn = [&] {
        EXPECT_EQ(PNRunLoop::main().currentMode(), PNRunLoopMode::EventTracking);
        model->setNumber(60);
        // While the knob is held, the slider keeps the 50 of the press. The model's 60 shows after
        // the release, which sends no further action.
        EXPECT_EQ(slider->doubleValue(), 50);
    };
    window.script({[&] { window.mouseDown(slider); }, runOn, [&] { window.mouseUp(); }});
    EXPECT_EQ(slider->doubleValue(), 60);
    EXPECT_EQ(model->actionCount, 1);
}

TEST_F(SliderTest, WhenNotContinuousItActsOnceAtTheRelease) {
    slider->setContinuous(false);
    window.drag(slider, {*slider, {159, 9}}, [&] { EXPECT_EQ(model->number, 0); });
    EXPECT_EQ(model->number, 75);
    EXPECT_EQ(model->actionCount, 1);
}

TEST_F(SliderTest, KeysAndScreenReadersMoveItInSteps) {
    window->makeFirstResponder(slider.get());
    // The cases build on one another: a step is 5, and a step below 0 stays at 0.
    const std::pair<char32_t, double> cases[] = {{PNLeftArrowFunctionKey, 0},  {PNRightArrowFunctionKey, 5},
                                                 {PNUpArrowFunctionKey, 10},   {PNEndFunctionKey, 100},
                                                 {PNDownArrowFunctionKey, 95}, {PNHomeFunctionKey, 0}};
    for (const auto& [key, expected] : cases) {
        window.pressKey(key);
        EXPECT_EQ(model->number, expected);
    }
    slider->setAccessibilityValue(40);
    EXPECT_TRUE(slider->accessibilityPerformIncrement());
    slider->setEnabled(false);
    EXPECT_FALSE(slider->accessibilityPerformIncrement());
    EXPECT_EQ(model->number, 45);
}

TEST_F(SliderTest, AValueOutlastsARangeThatCannotHoldIt) {
    model->setNumber(150);
    EXPECT_EQ(slider->doubleValue(), 100);
    for (const double maximum : {PNNaN, PNInfinity, 0.0, -1.0}) {
        slider->setMaxValue(maximum);
        // None of these maxima gives a usable range, so the knob rests at the start and clicks
        // send no action.
        EXPECT_EQ(slider->cell()->knobRect().minX(), 0);
        window.click(slider);
    }
    slider->setMaxValue(200);
    // The slider clamps what it reports but keeps the 150 it was given, which returns once the
    // range can hold it.
    EXPECT_EQ(slider->doubleValue(), 150);
    model->setNumber(PNNaN);
    EXPECT_EQ(slider->doubleValue(), 0);
    EXPECT_EQ(model->actionCount, 0);
}
