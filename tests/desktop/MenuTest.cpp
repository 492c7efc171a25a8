/*
 * Drives a pop-up menu and a transient popover with real pointer and key input. The host's button
 * opens the menu from an action that returns only once the menu has closed, so useMenu feeds the
 * input from a timer and sends a step only when that step's menu is painted outside the window.
 * The host lives for a whole test, so its chosen titles and its count of finished menus add up
 * over several useMenu calls.
 */
#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNPopover.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/MenuRows.h"
#include "support/toolkit/TestDesktop.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

/// A view with a button near its bottom edge that pops up a menu.
class MenuHost final : public PNView {
    PN_OBJECT(MenuHost, PNView);

public:
    std::shared_ptr<PNButton> button;
    std::shared_ptr<PNMenu> menu = PNMake<PNMenu>();
    std::shared_ptr<PNMenu> submenu = PNMake<PNMenu>();
    Strings chosen;
    // Raised after the pop-up call returns, so it counts closed menus whether or not an item was
    // chosen.
    int completedMenus = 0;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.action("open:", [](Self& host) {
            host.menu->popUpMenuPositioningItem(nullptr, {0, 28}, host.button.get());
            ++host.completedMenus;
        });
        keys.action("choose:",
                    [](Self& host, PNObject* item) { host.chosen.push_back(static_cast<PNMenuItem*>(item)->title()); });
    }

    void didConstruct() override {
        Base::didConstruct();
        button = PNButton::buttonWithTitle("Options", this, "open:");
        button->setFrame({20, 40, 90, 24});
        button->sendActionOn(PNEventMask::LeftMouseDown);
        addSubview(button);
        for (const char* title : {"One", "Two", "Three"})
            menu->addItemWithTitle(title, "choose:");
        submenu->addItemWithTitle("Four", "choose:");
        menu->addItemWithTitle("More")->setSubmenu(submenu);
    }
};

Strings click(Spot spot) {
    Strings arguments = TestDesktop::moveArguments(spot);
    arguments.insert(arguments.end(), {"click", "1"});
    return arguments;
}

class MenuTest : public testing::Test {
protected:
    /// What xdotool does once a menu can be seen.
    struct Step {
        std::shared_ptr<PNMenu> menu;
        // Called only when the step is taken, since a row has a place on the screen only while its
        // menu shows.
        std::function<Strings()> arguments;
    };

    /// Clicks the button and takes the steps from a timer, since the test itself is held up in the menu's loop.
    void useMenu(const std::vector<Step>& steps) {
        const int completedBefore = host->completedMenus;
        std::size_t next = 0;
        // Takes at most one step a tick; a menu that does not show yet is tried again 0.05 seconds
        // later.
        const auto takeStep = [&] {
            if (next < steps.size() && showsBeyondTheWindow(*steps[next].menu))
                desktop.startXdotool(steps[next++].arguments());
        };
        const auto giveUp = [&] { host->menu->cancelTrackingWithoutAnimation(); };
        const auto stepper = PNTimer::every(0.05, takeStep, PNRunLoopMode::Common);
        // The common modes let both timers fire in the menu's own loop. If this one fires, it
        // closes the menu and is no longer valid, which the check below reports.
        const auto watchdog = PNTimer::after(20, giveUp, PNRunLoopMode::Common);
        desktop.click(host->button);
        EXPECT_TRUE(waitUntil([&] { return host->completedMenus > completedBefore; }));
        EXPECT_TRUE(watchdog.isValid()) << "the menu did not close";
        // Fails if the menu closed before all the steps were taken.
        EXPECT_EQ(next, steps.size());
    }

    /// Asks the X server for the colour at the menu's bottom edge.
    bool showsBeyondTheWindow(const PNMenu& menu) {
        if (!menu.window())
            return false;
        const DWPoint point = menu.window()->frame().origin + DWPoint{20, 3};
        // The colour shows that the menu has been painted there, not merely given a frame.
        return !window->frame().contains(point) &&
               isCloseTo(desktop.colorAt(Spot::onScreen(point)), {0.17, 0.17, 0.18});
    }

    // Members are built in this order and destroyed in reverse: the window's initializer uses both
    // the desktop and the host.
    TestDesktop desktop;
    std::shared_ptr<MenuHost> host = PNMake<MenuHost>();
    std::shared_ptr<PNWindow> window = desktop.showWindow(host, {300, 100});
};

} // namespace

TEST_F(MenuTest, ReachesBeyondItsWindowAndTakesPointerAndKeyboard) {
    const auto menu = host->menu;
    useMenu({{menu, [&] { return click(*menuRow(*menu, "Three")); }}});
    // Pointing at "More" opens the submenu, and the second step waits until that shows.
    useMenu({{menu, [&] { return TestDesktop::moveArguments(*menuRow(*menu, "More")); }},
             {host->submenu, [&] { return click(*menuRow(*host->submenu, "Four")); }}});
    useMenu({{menu, [] { return Strings{"key", "Down", "Down", "Return"}; }}});
    useMenu({{menu, [] { return click(Spot::onScreen({5, 5})); }}});
    useMenu({{menu, [] { return Strings{"key", "Escape"}; }}});

    // Down twice reaches "Two". The click outside and Escape close the menu without adding a
    // title.
    EXPECT_EQ(host->chosen, (Strings{"Three", "Four", "Two"}));
    EXPECT_TRUE(waitUntil([&] { return window->isKeyWindow(); }));
}

TEST_F(MenuTest, ATransientPopoverTakesClicksUntilOneLandsOnTheDesktop) {
    const auto toggle = PNMake<PNButton>(DWRect(0, 0, 120, 140));
    toggle->setButtonType(PNButtonType::OnOff);
    const auto content = PNMake<PNViewController>();
    content->setView(toggle);
    const auto popover = PNMake<PNPopover>();
    popover->setContentViewController(content);
    popover->setBehavior(PNPopoverBehavior::Transient);
    popover->showRelativeToRect({}, *host->button, PNRectEdge::MaxY);
    // Waits until the popover's content is painted, so that the click below has something to land
    // on.
    ASSERT_TRUE(waitUntil([&] { return desktop.colorAt(toggle).red() > 0.3; }));

    desktop.click(toggle);
    EXPECT_TRUE(waitUntil([&] { return toggle->isOn(); }));
    desktop.click(Spot::onScreen({5, 5}));
    EXPECT_TRUE(waitUntil([&] { return !popover->isShown(); }));
}
