/*
 * Works buttons and segmented controls with mouse, keyboard and accessibility, and compares the
 * number of actions the model has received with what the press should give. Other checks read
 * pixels for images, focus ring and selection, or frames for the natural size. Most buttons come
 * from add, so they stand at (100, 100, 80, 24) with the model as target. The counts run on
 * through a test, so each expected number includes the earlier actions.
 */
#include "platform/toolkit/PNViewController.h"
#include "platform/toolkit/controls/ControlTest.h"
#include "platform/toolkit/controls/PNScrollView.h"
#include "platform/toolkit/controls/PNSegmentedControl.h"

using ButtonTest = ControlTest;

TEST_F(ButtonTest, ActsOnlyWhenAPressEndsInsideAnEnabledButton) {
    const auto button = add<PNButton>();
    // The third argument runs while the button is still held, at the end of the drag. Outside its
    // frame the button loses its highlight, and the release there does nothing.
    window.drag(button, window.at(300, 300), [&] { EXPECT_FALSE(button->isHighlighted()); });
    EXPECT_EQ(model->actionCount, 0);

    window.drag(button, Spot(button).offsetBy(5, 0), [&] { EXPECT_TRUE(button->isHighlighted()); });
    EXPECT_EQ(model->actionCount, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isFirstResponder());

    // Disabled in the middle of a press: the release inside no longer counts, nor do the click and
    // the accessibility press after it.
    window.drag(button, button, [&] { button->setEnabled(false); });
    window.click(button);
    EXPECT_FALSE(button->accessibilityPerformPress());
    EXPECT_EQ(model->actionCount, 1);
}

TEST_F(ButtonTest, MayBeReleasedInsideItsAction) {
    // Acting at the release and acting at the press leave the button at different points of its
    // own mouse handling, so its removal is tried at both.
    for (const auto mask : {PNEventMask::LeftMouseUp, PNEventMask::LeftMouseDown}) {
        const std::weak_ptr<PNButton> button = add<PNButton>();
        button.lock()->sendActionOn(mask);
        // Drops the button out of its superview while its own code is still running. The test
        // holds it weakly, so nothing here hides a missing reference.
        model->onAction = [&](PNObject*) { button.lock()->removeFromSuperview(); };
        window.click(window.at(110, 110));
        EXPECT_TRUE(button.expired());
    }
    EXPECT_EQ(model->actionCount, 2);
}

TEST_F(ButtonTest, AToggleWritesBackBeforeItActsAndShowsItsAlternateImage) {
    const auto button = add<PNButton>();
    button->setButtonType(PNButtonType::Toggle);
    button->setImage(patch({10, 10}, PNColor::blackColor()));
    button->setAlternateImage(patch({10, 10}, PNColor::redColor()));
    button->bind(PNValueBinding, *model, "flag");
    // The flag is already true when the action runs: the value is written back first.
    model->onAction = [&](PNObject*) { EXPECT_TRUE(model->flag); };

    window.click(button);
    EXPECT_EQ(window.colorAt(button), PNColor::redColor());
    model->setFlag(false);
    EXPECT_EQ(window.colorAt(button), PNColor::blackColor());
    // A state set in code is neither written to the model nor counted as an action; just a click
    // does both.
    button->setState(PNControlStateValue::On);
    EXPECT_FALSE(model->flag);
    EXPECT_EQ(model->actionCount, 1);
}

TEST_F(ButtonTest, EnabledBindingsCombineAndATargetBindingBringsItsAction) {
    const auto button = add<PNButton>();
    // Takes away what add has set, so that target and action can come from the binding alone.
    button->setTarget(nullptr);
    button->setAction({});
    const auto holder = PNMake<PNViewController>();
    button->bind(PNTargetBinding, *holder, "representedObject", {.selectorName = "act:"});
    button->bind(PNEnabledBinding, *model, "flag");
    button->bind("enabled2", *model, "otherFlag", PNBindingOptions::negated());
    // The flag is false and the negated other flag is true; all enabled bindings must agree, so
    // one false is enough. The next step turns both round and the result stays the same.
    EXPECT_FALSE(button->isEnabled());

    model->setOtherFlag(true);
    model->setFlag(true);
    EXPECT_FALSE(button->isEnabled());
    model->setOtherFlag(false);
    // The button is enabled by now, but the holder has no represented object, so there is no
    // target to act on.
    window.click(button);
    EXPECT_EQ(model->actionCount, 0);
    holder->setRepresentedObject(model);
    window.click(button);
    EXPECT_EQ(model->actionCount, 1);
}

TEST_F(ButtonTest, AContinuousButtonRepeatsWhileItIsHeld) {
    const auto button = add<PNButton>();
    button->setContinuous(true);
    window.click(button);
    // Shows that no repetition is left running after a short click.
    clock.advance(1);
    EXPECT_EQ(model->actionCount, 1);

    window.mouseDown(button);
    clock.advance(1);
    const int whileHeld = model->actionCount;
    EXPECT_GT(whileHeld, 5);
    // Outside the button the repetition pauses. The release back inside adds no action of its own,
    // because the press has already acted.
    window.dragMouse(window.at(300, 300));
    clock.advance(1);
    window.dragMouse(button);
    window.mouseUp();
    clock.advance(1);
    EXPECT_EQ(model->actionCount, whileHeld);
}

TEST_F(ButtonTest, AnAcceleratorReportsEachDepthAndAlwaysItsRelease) {
    const auto button = add<PNButton>();
    button->setButtonType(PNButtonType::MultiLevelAccelerator);
    std::vector<int> levels;
    model->onAction = [&](PNObject*) { levels.push_back(button->integerValue()); };
    const auto levelsOfPress = [&](const std::function<void()>& whileHeld) {
        window.mouseDown(button);
        whileHeld();
        window.mouseUp();
        // Hands the levels over and leaves the list empty for the next press.
        return std::exchange(levels, {});
    };
    const auto pressHarder = [&] {
        for (const double pressure : {0.3, 0.55, 0.6, 1.0, 0.2})
            window.send({.type = PNEventType::Pressure, .pressure = pressure, .stage = 1});
    };

    // The press itself gives 1, full pressure gives 5, 0.2 falls back to 1 and the release gives
    // 0. A level is reported when it changes, so five pressures and two clicks of the mouse make
    // five reports.
    EXPECT_EQ(levelsOfPress(pressHarder), (std::vector{1, 2, 5, 1, 0}));
    button->setMaxAcceleratorLevel(1);
    // With one level, no change of pressure makes a difference, so the press and the release are
    // left.
    EXPECT_EQ(levelsOfPress(pressHarder), (std::vector{1, 0}));
    // A press that is cut short, by disabling or by removal, still reports its 0, so the target is
    // not left at a pressed level.
    EXPECT_EQ(levelsOfPress([&] { button->setEnabled(false); }), (std::vector{1, 0}));
    button->setEnabled(true);
    EXPECT_EQ(levelsOfPress([&] { button->removeFromSuperview(); }), (std::vector{1, 0}));
}

TEST_F(ButtonTest, AnswersToSpaceWithTheFocusAndToItsKeyEquivalent) {
    const auto button = add<PNButton>();
    // Lies 2 to the left of the button, where a focus ring shows but the button itself does not.
    const Spot beside(*button, {-2, 12});
    const PNColor plain = window.colorAt(beside);
    window.pressKey(U' ');
    EXPECT_EQ(model->actionCount, 0);

    window.pressKey(PNTabCharacter);
    EXPECT_NE(window.colorAt(beside), plain) << "no focus ring";
    window.keyDown(U' ');
    // The second argument marks a repeated key. Holding the space bar must not act again.
    window.keyDown(U' ', true);
    EXPECT_EQ(model->actionCount, 1);
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(window.colorAt(beside), plain);

    button->setKeyEquivalent(PNEscapeCharacter);
    window.pressKey(PNEscapeCharacter);
    // With Command held it is a different key, and a hidden button does not answer at all, so the
    // three presses add one action.
    window.pressKey(PNEscapeCharacter, PNEventModifierFlags::Command);
    button->setHidden(true);
    window.pressKey(PNEscapeCharacter);
    EXPECT_EQ(model->actionCount, 2);
}

TEST_F(ButtonTest, ItsNaturalSizeFollowsItsContentsAndItsAppearance) {
    const auto button = PNButton::buttonWithImage(patch({10, 12}, PNColor::redColor()));
    // Without this the frame would hold the size, and the natural size could not take effect.
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    window.contentView().addSubview(button);
    window.contentView().setAppearance(PNAppearance::named(PNAppearanceNameDockrow));
    window.update();
    EXPECT_EQ(button->frame().size, (DWSize{72, 30}));
    // The image is centred: (72 - 10) / 2 = 31 and (30 - 12) / 2 = 9.
    EXPECT_EQ(button->cell()->imageRectForBounds(button->bounds()), DWRect(31, 9, 10, 12));

    button->setBordered(false);
    button->setAlternateImage(patch({14, 8}, PNColor::redColor()));
    window.update();
    // Without a border the size is that of the images alone, the wider and the higher of the two:
    // 14 from one and 12 from the other.
    EXPECT_EQ(button->frame().size, (DWSize{14, 12}));
}

TEST_F(ButtonTest, SegmentsExcludeEachOther) {
    const auto control = PNSegmentedControl::segmentedControlWithLabels({"One", "Two"}, model.get(), "act:");
    control->setFrame({100, 100, 200, 30});
    window.contentView().addSubview(control);
    model->onAction = [&](PNObject* sender) { EXPECT_EQ(sender, control.get()); };
    control->setSelectedSegment(0);

    // Each segment is 100 wide, so 150 lies in the second. Clicking it again keeps it selected and
    // still sends the action.
    for (int click = 0; click < 2; ++click) {
        window.click({*control, {150, 15}});
        EXPECT_EQ(control->selectedSegment(), 1);
        EXPECT_TRUE(
            isCloseTo(window.colorAt({*control, {190, 15}}), PNColor::accentColor().resolved(DWColorScheme::Dark)));
    }
    control->setEnabledForSegment(false, 0);
    // The first segment is disabled now, so this click changes neither the selection nor the
    // count.
    window.click({*control, {50, 15}});
    EXPECT_EQ(control->selectedSegment(), 1);
    EXPECT_EQ(model->actionCount, 2);
}

TEST_F(ButtonTest, DraggingFromAButtonScrollsItsRowAndDoesNotClick) {
    const auto scrollView = PNMake<PNScrollView>(DWRect(100, 100, 200, 30));
    const auto row = PNMake<PNView>(DWRect(0, 0, 500, 30));
    const auto button = add<PNButton>({100, 0, 80, 30});
    // The button came from add and stands in the window's content view; this moves it into the
    // row.
    row->addSubview(button);
    scrollView->setDocumentView(row);
    window.contentView().addSubview(scrollView);
    window.update();
    const auto offset = [&] { return scrollView->contentView()->bounds().origin; };

    // A movement of 3 is still a click and gives the one action. The next drag, of 60, scrolls the
    // row by as much and gives none.
    window.drag(button, Spot(button).offsetBy(-3, 0));
    window.drag(button, Spot(button).offsetBy(-60, 4));
    EXPECT_EQ(offset(), (DWPoint{60, 0}));
    EXPECT_EQ(model->actionCount, 1);

    window.scroll(scrollView, 0, -1000);
    // The row is 500 wide and 200 of it show, so the offset ends at 300.
    EXPECT_EQ(offset(), (DWPoint{300, 0}));
    window->makeFirstResponder(button.get());
    // The focused button starts at 100 in the row and is brought into view with the smallest
    // movement.
    EXPECT_EQ(offset(), (DWPoint{100, 0}));
    row->setFrameSize({220, 30});
    window.update();
    // The row has shrunk to 220, which leaves room for an offset of 20 at most.
    EXPECT_EQ(offset(), (DWPoint{20, 0}));
}
