/*
 * Opens a popover beside an anchor view in a test window and checks where it lands, what input it
 * takes and what closes it. The fixture pins the content to 80 by 40 points, so expected frames
 * can be worked out by hand. A model counts the button's actions, and a delegate the showings and
 * closings.
 */
#include "platform/toolkit/controls/PNPopover.h"
#include "platform/toolkit/controls/ControlTest.h"

namespace {

struct CountingDelegate final : PNPopoverDelegate {
    void popoverWillShow(PNPopover&) override { ++showings; }
    void popoverDidClose(PNPopover&) override { ++closings; }

    int showings = 0;
    int closings = 0;
};

class PopoverTest : public ControlTest {
protected:
    PopoverTest() {
        content->setTranslatesAutoresizingMaskIntoConstraints(false);
        content->setTarget(model.get());
        content->setAction("act:");
        PNLayoutConstraint::activate({width, content->heightAnchor() == 40});
        const auto controller = PNMake<PNViewController>();
        controller->setView(content);
        popover->setContentViewController(controller);
        popover->setDelegate(delegate);
        window.contentView().addSubview(anchor);
    }

    void show() {
        // The empty rectangle stands for the whole anchor, on which the first test finds the
        // content centred.
        popover->showRelativeToRect({}, *anchor, PNRectEdge::MaxY);
        window.update();
    }

    std::shared_ptr<PNView> anchor = PNMake<PNView>(DWRect(100, 100, 200, 30));
    std::shared_ptr<PNButton> content = PNMake<PNButton>();
    // Made from `content`, so it must be declared after it. Tests change its constant to resize
    // the content.
    std::shared_ptr<PNLayoutConstraint> width = content->widthAnchor() == 80;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    std::shared_ptr<PNPopover> popover = PNMake<PNPopover>();
};

} // namespace

TEST_F(PopoverTest, FollowsItsRectangleAndItsContentAndTurnsAtTheScreensEdge) {
    show();
    const DWRect target = anchor->accessibilityFrame();
    EXPECT_EQ(content->accessibilityFrame(), DWRect(target.midX() - 40, target.maxY() + 7, 80, 40));

    popover->setPositioningRect({10, 0, 10, 30});
    width->setConstant(120);
    window.update();
    // The rectangle's middle is 10 + 10 / 2 = 15, and 60 is half the new width. The height is 40
    // for the content plus the 7 between it and the anchor.
    EXPECT_EQ(popover->window()->frame(), DWRect(target.minX() + 15 - 60, target.maxY(), 120, 47));

    window->setFrameOrigin({300, window->screen()->visibleFrame().maxY() - 140});
    window.update();
    EXPECT_EQ(popover->window()->frame().maxY(), anchor->accessibilityFrame().minY());
}

TEST_F(PopoverTest, ATransientOneTakesInputUntilTheUserTurnsAway) {
    const auto outside = add<PNButton>({400, 300, 80, 24});
    popover->setBehavior(PNPopoverBehavior::Transient);
    show();
    window.click(content);
    window.pressKey(PNTabCharacter);
    window.pressKey(U' ');
    EXPECT_EQ(model->actionCount, 2);
    // This click closes the popover and is used up, or `outside` would raise the count to 3.
    window.click(outside);
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(model->actionCount, 2);

    show();
    window.pressKey(PNEscapeCharacter);
    EXPECT_EQ(delegate->showings, 2);
    EXPECT_EQ(delegate->closings, 2);
}

TEST_F(PopoverTest, AnotherOneStaysUntilItOrItsViewGoes) {
    show();
    window.click(window.at(500, 300));
    EXPECT_TRUE(popover->isShown());
    anchor->removeFromSuperview();
    show();
    // An anchor without a window shows nothing and counts no closing: the two below come from the
    // removal and from ordering out.
    EXPECT_FALSE(popover->isShown());

    window.contentView().addSubview(anchor);
    show();
    window->orderOut();
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(delegate->closings, 2);

    window->orderFront();
    show();
    popover.reset();
    EXPECT_TRUE(window->childWindows().empty());
}
