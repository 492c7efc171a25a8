/*
 * Sends touches to the slider and checks the time the player ends up at and whether the model is
 * scrubbing. A touch that is accepted begins scrubbing on the model, which has to end again on
 * release, on cancel or when the slider is lost. Other tests follow the knob as it grows into a
 * preview, and the steps of a screen reader.
 */
#include "ScrubberTest.h"
#include "platform/media/playback/TLPlayerLayer.h"
#include "telbrin/strip/shared/TLStripElapsedTimeView.h"

namespace {

using enum PNTouchPhase;
using Slider = ScrubberTest;

TEST_P(Slider, AGripKeepsItsPlaceUnderTheFingerAndAnyOtherTouchCentresTheKnob) {
    model->item().setTime(20);
    update();
    EXPECT_EQ(knobRect().midX(), 253);

    // 30 points beside the middle still count as a grip. The knob stays at 20 and keeps that
    // distance, so moving the finger to 33 gives 30.
    window.touch(Began, at(23));
    EXPECT_TRUE(model->isScrubbing());
    EXPECT_NEAR(time(), 20, 0.01);
    window.touch(Began, at(50), 2);
    window.touch(Moved, at(33));
    window.touch(Ended, at(50), 2);
    EXPECT_NEAR(time(), 30, 0.01);
    EXPECT_TRUE(model->isScrubbing()) << "the second finger counts for nothing";
    window.touch(Ended, at(33));
    EXPECT_FALSE(model->isScrubbing());

    window.touch(Began, at(10));
    EXPECT_NEAR(time(), 10, 0.01);
    // 65 s lies past the end and is held to 60. A cancelled touch keeps the time reached but still
    // ends the scrubbing.
    window.touch(Moved, at(65));
    window.touch(Cancelled, at(65));
    EXPECT_NEAR(time(), 60, 0.01);
    EXPECT_FALSE(model->isScrubbing());
}

TEST_P(Slider, ATapBesideTheKnobSkipsWhenAskedTo) {
    slider->setShouldSkipForwardOrBackwardWhenTapped(true);
    // A skip is 15 s, held within the film: 20 to 35, 10 to 0, 50 to 60. A finger that moves 1.5
    // points still taps; one that moves 10 drags, so the knob centres at 40 and goes on to 41. A
    // touch on the grip or a cancelled one changes nothing.
    const struct {
        double from, touch, pointsMoved;
        PNTouchPhase end;
        double expected;
    } cases[] = {{20, 55, 0, Ended, 35}, {20, 10, 1.5, Ended, 5},    {10, 1, 0, Ended, 0},   {50, 58, 0, Ended, 60},
                 {20, 23, 0, Ended, 20}, {20, 55, 0, Cancelled, 20}, {20, 40, 10, Ended, 41}};
    for (const auto& [from, touch, pointsMoved, end, expected] : cases) {
        model->item().setTime(from);
        update();
        window.touch(Began, at(touch));
        window.touch(Moved, at(touch).offsetBy(pointsMoved, 0));
        window.touch(end, at(touch).offsetBy(pointsMoved, 0));
        EXPECT_NEAR(time(), expected, 0.01) << "from " << from << ", at " << touch;
    }
}

TEST_P(Slider, AHeldKnobGrowsIntoAPreviewAndShrinksAgain) {
    const auto video = PNMake<TLPlayerLayer>();
    controller->setScrubPlayerLayer(video);
    window.tap(at(10));
    update();
    EXPECT_EQ(knobRect().width(), 6);

    window.touch(Began, at(10));
    update();
    EXPECT_EQ(knobRect().width(), 30) << "without a thumbnail";
    EXPECT_FALSE(video->isOnScreen());

    answerThumbnails();
    window.touch(Moved, at(45));
    update();
    // 72 points centred on 53 + 450 = 503. The spot for 47 s is 20 points right of that and so
    // inside the picture.
    EXPECT_EQ(knobRect(), DWRect(467, 4, 72, 32));
    EXPECT_TRUE(isCloseTo(window.colorAt(at(47)), {0, 0, 1}));
    EXPECT_TRUE(video->isOnScreen());

    window.touch(Ended, at(45));
    clock.advance(0.035);
    window.update();
    EXPECT_THAT(knobRect().width(), testing::AllOf(testing::Gt(6), testing::Lt(72)));
    update();
    EXPECT_EQ(knobRect().width(), 6);
    EXPECT_TRUE(isCloseTo(window.colorAt(at(45)), PNColor::whiteColor()));
    EXPECT_EQ(video->superlayer(), nullptr);
}

TEST_P(Slider, ThePreviewAndTheTimeBesideItStayWithinBounds) {
    slider->setKeepsExpandedKnobWithinBounds(true);
    slider->setShowsElapsedTime(true);
    answerThumbnails();
    const auto label = std::dynamic_pointer_cast<TLStripElapsedTimeView>(slider->subviews().at(1));
    ASSERT_TRUE(label && label->isHidden());
    const auto labelRect = [&] { return label->convertRectToView(label->bounds(), nullptr); };

    window.touch(Began, at(0));
    update();
    // Centred on 53 the preview would begin at 17, so it is held at the slider's left edge.
    EXPECT_EQ(knobRect().minX(), 50);
    EXPECT_EQ(labelRect().minX(), knobRect().maxX() + 8);

    window.touch(Moved, at(55));
    update();
    EXPECT_EQ(label->text(), "0:55");
    // The preview ends at 639 and leaves 17 points up to the edge at 656, so the label changes to
    // the left side.
    EXPECT_EQ(labelRect().maxX(), knobRect().minX() - 8);

    window.touch(Moved, at(60));
    update();
    EXPECT_EQ(knobRect().maxX(), 656);
    window.touch(Ended, at(60));
    EXPECT_TRUE(label->isHidden());
}

TEST_P(Slider, TheModelThatBeganScrubbingEndsItHoweverTheTouchIsLost) {
    // Taking the slider out of the window has to come last, as nothing puts it back for another
    // round.
    const std::function<void()> losses[] = {
        [&] { load({.duration = 30}); },
        [&] { showAgain(); },
        [&] { load({}), window.touch(Ended, at(10)); },
        [&] { slider->removeFromSuperview(); },
    };
    for (const auto& lose : losses) {
        load({});
        const auto first = model;
        window.touch(Began, at(10));
        update();
        ASSERT_TRUE(first->isScrubbing());
        lose();
        EXPECT_FALSE(first->isScrubbing());
        EXPECT_FALSE(model->isScrubbing());
        EXPECT_FALSE(slider->knobView()->isExpanded());
        window.touch(Ended, at(10));
    }
}

TEST_P(Slider, ARefusedTouchDoesNothing) {
    // Scrubbing has begun without the slider, so its touch is turned away, and the release must
    // not end what the slider did not begin.
    model->beginScrubbing();
    window.tap(at(40));
    EXPECT_EQ(time(), 0);
    EXPECT_TRUE(model->isScrubbing());
}

TEST_P(Slider, WithoutADurationThereIsNoKnobAndNothingToSeekOrAskFor) {
    for (const MediaScript& script : {MediaScript{.isReady = false}, MediaScript{.duration = 0}}) {
        load(script);
        // Throws away the seeks made while loading, so that the list below holds what the tap and
        // the step cause.
        model->item().takeSeeks();
        EXPECT_TRUE(slider->knobView()->isHidden());
        window.tap(at(30));
        slider->accessibilityPerformIncrement();
        settle();
        EXPECT_THAT(model->item().takeSeeks(), testing::IsEmpty());
        EXPECT_FALSE(model->isScrubbing());
    }

    load({.isReady = false});
    EXPECT_TRUE(model->thumbnailRequests.empty());
    model->item().becomeReady();
    update();
    EXPECT_FALSE(slider->knobView()->isHidden());
    EXPECT_EQ(model->thumbnailRequests.size(), 1);

    load(MediaScript::live());
    EXPECT_TRUE(model->thumbnailRequests.empty());
    for (const double limit : {PNNaN, PNInfinity}) {
        load({});
        slider->setMaxValue(limit);
        model->item().takeSeeks();
        window.tap(at(30));
        settle();
        EXPECT_THAT(model->item().takeSeeks(), testing::IsEmpty());
    }

    load({.duration = 30});
    // Without width there is no travel to turn a position into a time, and the time has to stay at
    // 0.
    setWidth(0);
    window.tap(at(1));
    EXPECT_EQ(time(), 0);
}

TEST_P(Slider, AScreenReaderHearsTheTimeAndItsStepsSeek) {
    load({.duration = 70});
    slider->accessibilityPerformIncrement();
    slider->accessibilityPerformIncrement();
    slider->accessibilityPerformDecrement();
    // A step is a twentieth of the range, 70 / 20 = 3.5 s; two up and one down leave 3.5.
    EXPECT_NEAR(time(), 3.5, 0.1);
    EXPECT_NEAR(slider->accessibilityValue().as<double>(), 3.5, 0.1);
    EXPECT_EQ(slider->accessibilityValueDescription(), "three seconds");
    EXPECT_EQ(slider->accessibilityMaxValue(), PNValue(70));
    EXPECT_EQ(slider->accessibilityLabel(), "Timeline");
    EXPECT_EQ(slider->accessibilityFrame().width(), 606);
}

INSTANTIATE_TEST_SUITE_P(, Slider, testing::Values(Generation::Keyrail, Generation::Keyband), nameOfGeneration);

} // namespace
