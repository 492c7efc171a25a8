/*
 * Shows bars of items in the strip below a test window and checks which bar appears, where its
 * items lie and how they react to input. Provider is both a view that can take the focus and the
 * delegate that makes the items. Items, pads and controllers write what happens to them into one
 * log owned by the fixture, which takeLog() empties as it returns it. Time moves when a test
 * advances the clock.
 */
#include "platform/toolkit/PNPressGestureRecognizer.h"
#include "platform/toolkit/controls/PNButton.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestStrip.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

/// Takes touches, and has no width of its own.
class Pad : public PNView {
    PN_OBJECT(Pad, PNView);

public:
    explicit Pad(Log& log) : _log(log) { setAcceptsTouchEvents(true); }
    void touchesBeganWithEvent(const PNEvent&) override { _log.push_back("began"); }
    void touchesMovedWithEvent(const PNEvent&) override { _log.push_back("moved"); }
    void touchesEndedWithEvent(const PNEvent&) override { _log.push_back("ended"); }

private:
    Log& _log;
};

// Makes its view on demand, and logs when that view comes and goes, which shows how long the strip
// keeps the item on display.
class PadController : public PNViewController {
    PN_OBJECT(PadController, PNViewController);

public:
    explicit PadController(Log& log) : _log(log) {}

protected:
    void loadView() override { setView(PNMake<Pad>(_log)); }
    void viewWillAppear() override { _log.push_back("appear"); }
    void viewDidDisappear() override { _log.push_back("disappear"); }

private:
    Log& _log;
};

/// Its items are buttons of that title, but for "pad", "group", "popover" and "unknown".
class Provider : public PNView, public PNKeyrailDelegate {
    PN_OBJECT(Provider, PNView);

public:
    explicit Provider(Log& log) : _log(log) {}

    std::shared_ptr<PNKeyrail> bar(PNKeyrail::Identifiers identifiers) {
        // The bar refers to its delegate weakly. A provider may own the bar it makes, as with
        // setKeyrail() below, and a strong reference would then keep both alive.
        auto bar = PNMake<PNKeyrail>(PNWeak(this));
        bar->setDefaultItemIdentifiers(std::move(identifiers));
        return bar;
    }

    // Called for nested bars as well, since bar() names this provider as their delegate: "A", "B"
    // and "Inside" arrive here and count in madeCount.
    std::shared_ptr<PNKeyrailItem> makeItemForIdentifier(PNKeyrail&, std::string_view identifier) override {
        ++madeCount;
        if (identifier == "unknown")
            return nullptr;
        if (identifier == "group")
            return PNMake<PNGroupKeyrailItem>(identifier, bar({"A", flexible, "B"}));
        if (identifier == "popover") {
            const auto item = PNMake<PNPopoverKeyrailItem>(identifier, bar({"Inside"}));
            item->setCollapsedRepresentation(PNButton::buttonWithTitle("More", item.get(), "showPopover:"));
            return item;
        }
        const auto item = PNMake<PNCustomKeyrailItem>(identifier);
        if (identifier == "pad")
            item->setViewController(PNMake<PadController>(_log));
        else
            item->setView(PNButton::buttonWithTitle(std::string(identifier), this, "tap:"));
        return item;
    }

    bool acceptsFirstResponder() const override { return true; }

    static inline const std::string flexible{PNKeyrailItemIdentifierFlexibleSpace};
    int madeCount = 0;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        // The names by which the buttons and the gesture recognizer of the tests reach this
        // provider.
        keys.action("tap:", [](Self& self) { self._log.push_back("tap"); });
        keys.action("hold:", [](Self& self) { self._log.push_back("hold"); });
    }

    Log& _log;
};

class ControlStrip : public testing::Test {
protected:
    Log takeLog() { return std::exchange(log, {}); }
    DWRect frameOf(PNView& view) { return view.convertRectToView(view.bounds(), nullptr); }
    double leftOf(std::string_view label) { return frameOf(*window.find(label)).minX(); }
    // Throws if no pad is shown, as at() checks the index.
    std::shared_ptr<Pad> pad() { return shownViews<Pad>(*window.strip().contentView()).at(0); }

    // Declared first and so destroyed last: the provider and the views keep references to the log
    // and may write to it while they go.
    Log log;
    TestClock clock;
    std::shared_ptr<Provider> provider = PNMake<Provider>(log);
    TestStrip window{provider, {608, 100}};
};

TEST_F(ControlStrip, ShowsTheNearestBarOfTheKeyWindowsFocus) {
    window.show(provider->bar({"Outer"}));
    provider->setKeyrail(provider->bar({"Inner"}));
    EXPECT_THAT(window.labels(), ElementsAre("Outer"));
    window->makeFirstResponder(provider.get());
    EXPECT_THAT(window.labels(), ElementsAre("Inner"));
    {
        // The new window takes the key status for as long as this block lasts, and the strip has
        // to follow it both ways.
        const TestWindow other;
        EXPECT_THAT(window.labels(), IsEmpty());
    }
    EXPECT_THAT(window.labels(), ElementsAre("Inner"));
    provider->setKeyrail(nullptr);
    EXPECT_THAT(window.labels(), ElementsAre("Outer"));
}

TEST_F(ControlStrip, MakesItemsOnceAndOnlyWhileItShows) {
    window.strip().orderOut();
    const auto bar = provider->bar({"pad"});
    window.show(bar);
    EXPECT_EQ(provider->madeCount, 0);

    window.strip().orderFront();
    // The pad stays in the list, so its view is kept and "appear" is logged just once. Later it
    // leaves and returns, yet the provider is asked for only two items in all: the bar reuses the
    // ones it has.
    bar->setDefaultItemIdentifiers({"A", "pad"});
    EXPECT_THAT(takeLog(), ElementsAre("appear"));
    bar->setDefaultItemIdentifiers({"A"});
    bar->setDefaultItemIdentifiers({"pad", "A"});
    window->close();
    EXPECT_THAT(takeLog(), ElementsAre("disappear", "appear", "disappear"));
    EXPECT_EQ(provider->madeCount, 2);
}

TEST_F(ControlStrip, GivesSpareRoomToItemsWithoutAWidthAndElseToSpaces) {
    const std::string& flexible = Provider::flexible;
    window.show(provider->bar({"A", "unknown", "B"}));
    // The item that came back null takes no room and no gap.
    EXPECT_EQ(frameOf(*window.find("B")), DWRect(84, 0, 72, 30));

    window.show(provider->bar({"A", flexible, "B", flexible, "C"}));
    // With equal spaces on both sides, B is centred: 268 + 72 / 2 = 304, half of 608.
    EXPECT_EQ(leftOf("B"), 268);
    EXPECT_EQ(leftOf("C"), 532);

    window.show(provider->bar({"group", "C"}));
    EXPECT_EQ(leftOf("B"), 452);

    window.show(provider->bar({"A", flexible, "pad", "B"}));
    // The pad starts at 84, where B stood directly after A, so the flexible space before it got
    // nothing.
    EXPECT_EQ(frameOf(*pad()), DWRect(84, 0, 440, 30));

    // What does not fit is cut off: the strip keeps to its window.
    window.show(provider->bar({"A", "B", "C"}));
    window->setFrame({100, 500, 150, 100});
    window.update();
    EXPECT_EQ(window.strip().frame(), DWRect(100, 470, 150, 30));
    // Beyond the width of 150, so C is laid out as usual but is out of sight.
    EXPECT_EQ(leftOf("C"), 164);
}

TEST_F(ControlStrip, TheMouseIsAFinger) {
    window.show(provider->bar({"A", "pad"}));
    takeLog();
    window.mouseDown(pad());
    // The pad had the touch from its start and keeps it, although the pointer is now over A. That
    // is why "moved" and "ended" follow, and A logs no tap.
    window.dragMouse(window.find("A"));
    window.mouseUp();
    window.click(window.find("A"));
    window.tap(window.find("A"));
    EXPECT_THAT(takeLog(), ElementsAre("began", "moved", "ended", "tap", "tap"));
    EXPECT_TRUE(window->isKeyWindow());

    window.find("A")->addGestureRecognizer(PNMake<PNPressGestureRecognizer>(provider.get(), "hold:"));
    window.mouseDown(window.find("A"));
    // Long enough for a press. The recognizer calls its action when the press begins and again
    // when it ends, and the button must not count it as a tap.
    clock.advance(0.6);
    window.mouseUp();
    EXPECT_THAT(takeLog(), ElementsAre("hold", "hold"));
}

TEST_F(ControlStrip, APopoverCoversTheBarUntilItIsClosedOrItsItemLeaves) {
    const auto bar = provider->bar({"A", "popover"});
    window.show(bar);
    window.click(window.find("More"));
    EXPECT_THAT(window.labels(), ElementsAre("Close", "Inside"));
    window.click(window.find("Close"));
    EXPECT_THAT(window.labels(), ElementsAre("A", "More"));

    window.click(window.find("More"));
    // The popover is open at this point. It must close with its item, or the strip would go on
    // showing a bar that nothing leads to.
    bar->setDefaultItemIdentifiers({"A"});
    EXPECT_THAT(window.labels(), ElementsAre("A"));
}

TEST_F(ControlStrip, StaysDimUntilTheNextInput) {
    window.show(provider->bar({"A"}));
    const Spot bezel{*window.find("A"), {10, 15}};
    const double brightness = window.colorAt(bezel).red();
    PNKeyrailWindow::dimAll(0.25);
    // Much time passes without input, which must not brighten the strip. The key press below does,
    // and the second after it leaves time for the full brightness to return.
    clock.advance(10);
    EXPECT_LT(window.colorAt(bezel).red(), brightness / 2);
    window.pressKey('x');
    clock.advance(1);
    EXPECT_EQ(window.colorAt(bezel).red(), brightness);
}

TEST_F(ControlStrip, LetsTheMainWindowDieUnderItsSheet) {
    auto other = PNMake<PNWindow>(DWRect(0, 0, 200, 100), PNWindowStyleStandard, window->screen());
    other->setKeyrail(provider->bar({"A"}));
    other->makeKeyAndOrderFront();
    other->beginSheet(PNMake<PNWindow>(DWRect(0, 0, 100, 50)));
    window.update();
    // Drops the reference held by the test while the sheet is still attached. The strip showed the
    // bar of this window and must neither keep it alive nor use it afterwards.
    other.reset();
    EXPECT_THAT(window.labels(), IsEmpty());
}

} // namespace
