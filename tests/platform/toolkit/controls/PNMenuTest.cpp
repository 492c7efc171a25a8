/*
 * Opens a menu from a button and works it with clicks, drags, keys and a resting pointer, then
 * compares the log of chosen titles. The button acts at the press and the model's onAction pops
 * the menu up; the items act on a second model, the chooser, which logs their titles. While a menu
 * is open the input comes from a script, so each test hands its steps to withOpenMenu, which opens
 * the menu first and checks at the end that they have closed it.
 */
#include "platform/toolkit/controls/PNMenu.h"
#include "platform/runtime/PNKeyedArchiver.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/controls/ControlTest.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/toolkit/MenuRows.h"

namespace {

using Log = std::vector<std::string>;

// Writes into the same log as the chosen titles, so one comparison covers the order of both. It
// holds a reference, so the log has to live longer.
struct LoggingDelegate final : PNMenuDelegate {
    explicit LoggingDelegate(Log& log) : log(log) {}
    void menuNeedsUpdate(PNMenu&) override { log.emplace_back("update"); }
    void menuWillOpen(PNMenu&) override { log.emplace_back("open"); }
    void menuDidClose(PNMenu&) override { log.emplace_back("close"); }

    Log& log;
};

class MenuTest : public ControlTest {
protected:
    MenuTest() {
        for (const char* title : {"Alpha", "Beta", "Gamma"})
            addItem(*menu, title);
        chooser->onAction = [this](PNObject* sender) { log.push_back(static_cast<PNMenuItem*>(sender)->title()); };
        // Opening at the press lets one drag go from the button into the menu.
        button->sendActionOn(PNEventMask::LeftMouseDown);
        model->onAction = [this](PNObject*) {
            // With an item to position, that row is laid over the button. Otherwise the menu
            // starts at 28, past the button's height of 24.
            menu->popUpMenuPositioningItem(positioned.get(), {0, positioned ? 0.0 : 28.0}, button.get());
        };
    }

    std::shared_ptr<PNMenuItem> addItem(PNMenu& owner, std::string title) {
        return owner.addItemWithTitle(std::move(title), "act:", chooser.get());
    }

    /// Clicks the button and takes the steps, which have to close the menu.
    void withOpenMenu(std::vector<TestWindow::Step> steps) {
        // The two steps go before those of the test. A failed ASSERT leaves just its own lambda,
        // and the script goes on.
        steps.insert(steps.begin(), {[&] { window.click(button); }, [&] { ASSERT_TRUE(menu->window()); }});
        steps.emplace_back([&] {
            EXPECT_FALSE(PNMenu::openMenu());
            // Closes a menu that the steps have left open, so that one failure does not hold up
            // the script.
            menu->cancelTrackingWithoutAnimation();
        });
        window.script(steps);
        EXPECT_TRUE(window->childWindows().empty());
    }

    TestWindow::Step keys(std::u32string characters) {
        // The characters are copied, because the step runs after keys has returned.
        return [this, characters] {
            for (const char32_t character : characters)
                window.pressKey(character);
        };
    }

    TestWindow::Step clickOn(const char* title) {
        // The row is looked up when the step runs, since the menu may not be open when the step is
        // made.
        return [this, title] { window.click(*menuRow(*menu, title)); };
    }

    std::shared_ptr<PNButton> button = add<PNButton>();
    std::shared_ptr<PNMenu> menu = PNMake<PNMenu>();
    std::shared_ptr<PNMenuItem> positioned;
    std::shared_ptr<Model> chooser = PNMake<Model>();
    Log log;
};

} // namespace

TEST_F(MenuTest, AClickChoosesAndEverybodyHearsInOrder) {
    const auto delegate = std::make_shared<LoggingDelegate>(log);
    menu->setDelegate(delegate);
    const auto completion = PNNotificationCenter::defaultCenter().observe(
        PNMenuDidCompleteInteractionNotification, menu.get(), [&](const auto&) { log.emplace_back("complete"); });

    withOpenMenu({[&] { EXPECT_TRUE(button->isHighlighted()); }, clickOn("Beta")});
    // The menu has closed before the action runs, and completion is reported after it.
    EXPECT_EQ(log, (Log{"update", "open", "close", "Beta", "complete"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(MenuTest, AnItemOpensOnTheButtonWhereOnlyADragChoosesAtTheRelease) {
    positioned = menu->itemWithTitle("Gamma");
    withOpenMenu({[&] {
                      const PNView& row = *menuRow(*menu, "Gamma");
                      // The row lies on the button with their upper edges level.
                      EXPECT_EQ(row.accessibilityFrame().maxY(), button->accessibilityFrame().maxY());
                  },
                  keys({PNEscapeCharacter})});
    // The click that opened the menu was released over Gamma and chose nothing. With a drag to
    // another row, as below, the release chooses.
    EXPECT_EQ(log, Log{});

    window.script({[&] { window.mouseDown(button); }, [&] { window.dragMouse(*menuRow(*menu, "Alpha")); },
                   [&] { window.mouseUp(); }});
    EXPECT_EQ(log, Log{"Alpha"});
}

TEST_F(MenuTest, EveryWayOfCancellingChoosesNothing) {
    withOpenMenu({keys({PNDownArrowFunctionKey, PNEscapeCharacter})});
    // A second click on the button closes the menu and must not open it again.
    withOpenMenu({[&] { window.click(button); }});
    withOpenMenu({[&] { menu->cancelTrackingWithoutAnimation(); }});
    withOpenMenu({[&] { button->removeFromSuperview(); }});
    // The next way needs the button back. Ordering the window out comes last, because nothing
    // could be clicked after it.
    window.contentView().addSubview(button);
    withOpenMenu({[&] { window->orderOut(); }});
    EXPECT_EQ(log, Log{});
}

TEST_F(MenuTest, ItemsThatNobodyTakesAreDisabledAndPassedOver) {
    // The chooser knows this action but its validation refuses it, while "unknown:" is an action
    // it does not have. Both items end up disabled.
    menu->itemWithTitle("Alpha")->setAction("refused:");
    menu->itemWithTitle("Beta")->setAction("unknown:");
    menu->addItem(PNMenuItem::separatorItem());
    addItem(*menu, "Hidden")->setHidden(true);
    addItem(*menu, "Delta");

    // Clicks on disabled rows leave the menu open. Down then lands on Gamma, the first row that
    // can be chosen.
    withOpenMenu({clickOn("Alpha"), clickOn("Beta"), keys({PNDownArrowFunctionKey, PNCarriageReturnCharacter})});
    // The second Down passes the separator and the hidden item and reaches Delta.
    withOpenMenu({keys({PNDownArrowFunctionKey, PNDownArrowFunctionKey, U' '})});
    // Up starts from the end, at Delta, and typing "ga" goes to Gamma.
    withOpenMenu({keys({PNUpArrowFunctionKey, U'g', U'a', PNCarriageReturnCharacter})});
    EXPECT_EQ(std::exchange(log, {}), (Log{"Gamma", "Delta", "Gamma"}));

    // Without automatic enabling the item's own setting decides, so Alpha can be chosen although
    // its action is refused.
    menu->setAutoenablesItems(false);
    menu->itemWithTitle("Alpha")->setEnabled(true);
    withOpenMenu({[&] { EXPECT_TRUE(menuRow(*menu, "Alpha")->accessibilityPerformPress()); }});
    EXPECT_EQ(log, Log{"Alpha"});
}

TEST_F(MenuTest, ASubmenuOpensBesideItsRowAndOutlastsAShortDetour) {
    const auto submenu = PNMake<PNMenu>();
    addItem(*submenu, "One");
    addItem(*submenu, "Two");
    menu->itemWithTitle("Alpha")->setSubmenu(submenu);
    const auto restOn = [&](PNMenu& owner, const char* title, double seconds) {
        // Title and seconds are copied, since they are parameters and gone when the step runs. The
        // menu is held by reference and outlives the script.
        return [&, title, seconds] {
            window.script(
                {[&, title] { window.moveMouse(*menuRow(owner, title)); }, [&, seconds] { clock.advance(seconds); }});
        };
    };

    // A second on Beta closes the submenu, but 0.05 on the way into it does not, and Alpha stays
    // highlighted while the pointer is in its submenu.
    withOpenMenu({restOn(*menu, "Alpha", 1), [&] { EXPECT_TRUE(submenu->window()); }, restOn(*menu, "Beta", 1),
                  [&] { EXPECT_FALSE(submenu->window()); }, restOn(*menu, "Alpha", 1), restOn(*menu, "Beta", 0.05),
                  restOn(*submenu, "Two", 1), [&] { EXPECT_TRUE(menu->itemWithTitle("Alpha")->isHighlighted()); },
                  [&] { window.click(*menuRow(*submenu, "Two")); }});
    // Right opens the submenu and Left closes it. The first Return opens it again from Alpha, and
    // the second chooses One.
    withOpenMenu({keys({PNDownArrowFunctionKey, PNRightArrowFunctionKey, PNLeftArrowFunctionKey}),
                  [&] { EXPECT_FALSE(submenu->window()); },
                  keys({PNCarriageReturnCharacter, PNCarriageReturnCharacter})});
    EXPECT_EQ(log, (Log{"Two", "One"}));
}

TEST_F(MenuTest, StaysOnTheScreenAndScrollsWhenItIsTooLong) {
    const DWRect screen = window->screen()->visibleFrame();
    // Puts the button close to the lower right corner of the screen, with no room for the menu
    // below it.
    window->setFrameOrigin({screen.maxX() - 190, screen.minY() - 90});
    withOpenMenu({[&] {
                      EXPECT_TRUE(screen.contains(menu->window()->frame()));
                      // The menu has gone above the button instead of covering it.
                      EXPECT_GE(menu->window()->frame().minY(), button->accessibilityFrame().maxY());
                  },
                  keys({PNEscapeCharacter})});

    for (int number = 1; number <= 200; ++number)
        addItem(*menu, std::to_string(number));
    // A row that is scrolled out of sight is not found and gives null.
    const auto shows = [&](const char* title) { return menuRow(*menu, title) != nullptr; };
    withOpenMenu({[&] {
                      EXPECT_TRUE(screen.contains(menu->window()->frame()));
                      EXPECT_FALSE(shows("200"));
                      const DWRect frame = menu->window()->frame();
                      // Resting near the lower edge scrolls the menu on by itself; the clock then
                      // gives it 20 seconds to reach the end.
                      window.moveMouse(Spot::onScreen({frame.midX(), frame.minY() + 5}));
                  },
                  [&] { clock.advance(20); }, [&] { EXPECT_TRUE(shows("200") && !shows("Alpha")); },
                  [&] { window.scroll(*menu->window()->contentView(), 0, 10000); },
                  [&] { EXPECT_TRUE(shows("Alpha")); }, keys({PNEndFunctionKey}), clickOn("200")});
    EXPECT_EQ(log, Log{"200"});
}

TEST_F(MenuTest, MayBeRebuiltWhileItIsOpenAndInsideAnAction) {
    chooser->onAction = [&](PNObject* sender) {
        // Removes the very item that is acting; the sender has to stay usable for the next line.
        menu->removeAllItems();
        log.push_back(static_cast<PNMenuItem*>(sender)->title());
    };
    const auto replaceItems = [&] {
        menu->removeAllItems();
        addItem(*menu, "A camera that has just been found");
    };
    // The highlighted row is gone after the replacement, so Return chooses nothing, and the one
    // entry in the log comes from the click.
    withOpenMenu({keys({PNDownArrowFunctionKey}), replaceItems, keys({PNCarriageReturnCharacter}),
                  clickOn("A camera that has just been found")});
    EXPECT_EQ(log, Log{"A camera that has just been found"});
}

TEST_F(MenuTest, AnItemsViewFillsItsRowAndLeavesClicksToTheMenu) {
    const auto item = menu->itemWithTitle("Beta");
    const auto label = PNTextField::labelWithString("x");
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    (label->heightAnchor() == 54)->setActive(true);
    item->setView(label);

    // Shown twice, because the item's view has to find its way into a row again when the menu
    // reopens.
    for (int showing = 0; showing < 2; ++showing) {
        withOpenMenu({[&] { window.moveMouse(label); },
                      [&] {
                          // The width comes from the menu, the same as for a plain row, and the
                          // height from the label's own constraint.
                          EXPECT_EQ(label->frame().size, (DWSize{menuRow(*menu, "Alpha")->frame().width(), 54}));
                          EXPECT_EQ(PNMenuItem::enclosing(*label), item.get());
                          EXPECT_TRUE(item->isHighlighted());
                          window.click(label);
                      }});
        EXPECT_FALSE(item->isHighlighted());
    }
    EXPECT_EQ(log, (Log{"Beta", "Beta"}));
}

TEST_F(MenuTest, SurvivesArchiving) {
    const auto submenu = PNMake<PNMenu>();
    addItem(*submenu, "One")->setState(PNControlStateValue::On);
    menu->itemWithTitle("Beta")->setSubmenu(submenu);

    const auto copy = PNKeyedUnarchiver::unarchiveObject<PNMenu>(PNKeyedArchiver::archivedData(menu));
    // Checks the count before indexing and stops the test if the submenu was lost.
    ASSERT_TRUE(copy && copy->numberOfItems() == 3 && copy->items()[1]->submenu());
    const auto item = copy->items()[1]->submenu()->itemWithTitle("One");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->state(), PNControlStateValue::On);
    EXPECT_EQ(item->action(), "act:");
}
