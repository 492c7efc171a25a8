/*
 * Checks labels, image views and progress indicators by what they paint, measure and let through.
 * Text and layout are read from the controls, while tints, fills and the wheel's motion are judged
 * by sampling pixels of the test window. Time moves only when a test advances the clock, so
 * animation is repeatable and a timer left running can be detected.
 */
#include "platform/runtime/PNFormatter.h"
#include "platform/toolkit/controls/ControlTest.h"
#include "platform/toolkit/controls/PNImageView.h"
#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "platform/toolkit/controls/PNTextField.h"

using LabelTest = ControlTest;
using ImageViewTest = ControlTest;
using ProgressIndicatorTest = ControlTest;

TEST_F(LabelTest, ShowsItsValueThroughItsFormatterAndFollowsTheFormat) {
    const auto label = add<PNTextField>();
    const auto formatter = PNMake<PNNumberFormatter>();
    label->setFormatter(formatter);
    EXPECT_EQ(label->stringValue(), "");
    label->bind(PNValueBinding, *model, "number");
    model->setNumber(2.125);
    EXPECT_EQ(label->accessibilityLabel(), "2.125");
    formatter->setMaximumFractionDigits(1);
    // No new value is set here: changing the formatter alone must change the text.
    EXPECT_EQ(label->stringValue(), "2.1");
}

TEST_F(LabelTest, RepaintsOnlyItselfAndOnlyForAnotherText) {
    const auto label = add<PNTextField>();
    label->setStringValue("0:01");
    const auto pixelsPaintedFor = [&](const char* text) {
        // Flushes painting that is already due, so that the difference counts just the pixels
        // painted for the new text.
        window.update();
        const auto before = window->paintedPixelCount();
        label->setStringValue(text);
        window.update();
        return static_cast<double>(window->paintedPixelCount() - before);
    };
    EXPECT_EQ(pixelsPaintedFor("0:01"), 0);
    // One changed digit repaints the whole label and nothing around it.
    EXPECT_EQ(pixelsPaintedFor("0:02"), label->frame().width() * label->frame().height());
}

TEST_F(LabelTest, WrapsToTheWidthThatConstraintsGiveIt) {
    const auto label = PNTextField::labelWithString("This video is playing on the television in the living room");
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    window.contentView().addSubview(label);
    window.update();
    const DWSize natural = label->frame().size;
    // Rounded to a whole number of points. The constraint has no effect until it is made active.
    const auto width = label->widthAnchor() == std::round(natural.width * 0.7);
    width->setActive(true);
    const auto lineCount = [&] {
        window.update();
        // The natural height is that of one line, so the quotient is the number of lines.
        return label->frame().height() / natural.height;
    };
    const auto isTruncated = [&] { return label->cell()->layoutForWidth(label->frame().width()).isTruncated(); };

    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(isTruncated());
    label->setLineBreakMode(PNLineBreakMode::WordWrapping);
    label->setMaximumNumberOfLines(3);
    // At about 0.7 of the natural width the text needs two lines, which the limit of three allows.
    // At 70 points three are not enough, so the label stops there and truncates.
    EXPECT_EQ(lineCount(), 2);
    EXPECT_FALSE(isTruncated());
    width->setConstant(70);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_TRUE(isTruncated());
    width->setActive(false);
    // Without the width constraint the label returns to its natural width and needs one line,
    // although wrapping is still on.
    EXPECT_EQ(lineCount(), 1);
}

TEST_F(ImageViewTest, ScalesAlignsAndTintsItsImage) {
    const auto view = add<PNImageView>({100, 100, 40, 10});
    view->setImage(patch({20, 20}, PNColor::redColor()));
    const struct {
        PNImageScaling scaling;
        PNImageAlignment alignment;
        DWRect expected;
    } cases[] = {
        {PNImageScaling::ProportionallyDown, PNImageAlignment::Center, {15, 0, 10, 10}},
        {PNImageScaling::ProportionallyDown, PNImageAlignment::Right, {30, 0, 10, 10}},
        {PNImageScaling::None, PNImageAlignment::Center, {10, -5, 20, 20}},
    };
    for (const auto& [scaling, alignment, expected] : cases) {
        view->setImageScaling(scaling);
        view->setImageAlignment(alignment);
        EXPECT_EQ(view->cell()->imageRectForBounds(view->bounds()), expected);
    }

    view->image()->setTemplate(true);
    // Pure red has no green, so a bright green channel proves that the tint replaced the image's
    // own colour. In the light appearance the tint turns dark, and the red goes too.
    EXPECT_GT(window.colorAt(view).green(), 0.9);
    view->setAppearance(PNAppearance::named(PNAppearanceNameLight));
    EXPECT_LT(window.colorAt(view).red(), 0.1);
}

TEST_F(ImageViewTest, LetsClicksThroughToAButtonUnderIt) {
    const auto button = add<PNButton>();
    // Added after the button and with the same frame, so the image view lies on top of it.
    add<PNImageView>(button->frame())->setImage(patch({8, 8}, PNColor::redColor()));
    window.click(button);
    EXPECT_EQ(model->actionCount, 1);
}

TEST_F(ProgressIndicatorTest, TheBarFillsToItsValue) {
    const auto bar = add<PNProgressIndicator>({100, 100, 200, 6});
    bar->startAnimation();
    bar->setDoubleValue(0.5);
    const PNColor accent = PNColor::accentColor().resolved(DWColorScheme::Dark);
    // Half of 200 points is filled, so the samples lie 5 points to either side of the edge at 100.
    EXPECT_TRUE(isCloseTo(window.colorAt({*bar, {95, 3}}), accent));
    EXPECT_FALSE(isCloseTo(window.colorAt({*bar, {105, 3}}), accent));
}

TEST_F(ProgressIndicatorTest, TheWheelTurnsAndSleepsWhileHiddenOrStopped) {
    const auto wheel = add<PNProgressIndicator>({100, 100, 32, 32});
    wheel->setStyle(PNProgressIndicatorStyle::Spinning);
    wheel->startAnimation();
    // Near the wheel's right rim, where half a second of turning changes the brightness.
    const Spot right(*wheel, {30, 16});
    EXPECT_GT(window.colorAt(right).red(), 0.8);
    clock.advance(0.5);
    EXPECT_LT(window.colorAt(right).red(), 0.5);

    const auto isAsleep = [&] {
        window.update();
        // Lets a timer that is already set run out. A sleeping wheel sets no new one, while a
        // turning one still has a timer afterwards.
        clock.advance(0.1);
        return !clock.hasTimers();
    };
    wheel->setHidden(true);
    EXPECT_TRUE(isAsleep());
    wheel->setHidden(false);
    EXPECT_FALSE(isAsleep());
    wheel->stopAnimation();
    EXPECT_TRUE(isAsleep());
}
