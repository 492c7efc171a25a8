/*
 * Checks a controller that shows a menu of output devices through a service, and whose call
 * returns only when the menu has ended, with whether an output was picked. Most tests replace the
 * service with a script that decides when and how it completes. The last one uses the real menu on
 * a private sound server and drives it with keys and clicks. As the call blocks, whatever has to
 * happen while the menu is open runs from inside the script or from steps queued in a window.
 */
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNError.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/MenuRows.h"
#include "support/toolkit/TestWindow.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/routing/TLOutputDeviceMenuController.h"
#include "telbrin/routing/services/TLOutputDeviceMenuService.h"

#include <gmock/gmock.h>

namespace {

// Hands itself and the completion to the script, so a test can complete several times, late, or
// after an error.
class ScriptedMenuService final : public PNServiceViewController, public TLOutputDeviceMenuServiceInterface {
    PN_OBJECT(ScriptedMenuService, PNServiceViewController);

public:
    using Script = std::function<void(ScriptedMenuService&, const std::function<void(bool)>& complete)>;

    explicit ScriptedMenuService(Script script) : _script(std::move(script)) {}
    void showMenu(const TLOutputDeviceMenuRequest&, std::function<void(bool)> complete) override {
        _script(*this, complete);
    }

private:
    Script _script;
};

// Makes a new service each time it is called. The script is copied into the factory, which can
// outlive the argument.
PNViewService::Factory scripted(const ScriptedMenuService::Script& script) {
    return [script] { return PNMake<ScriptedMenuService>(script); };
}

// Its members are public because a free function below also shows menus with it.
class DeviceMenu : public testing::Test {
public:
    // Blocks until the menu has ended, and is false both for a dismissed menu and for one that
    // could not be shown.
    bool showMenu() { return controller->showMenuForRect(buttonRect, PNAppearanceNameVibrantDark, false); }

    /// Too low on the screen for a menu to fit below it.
    const DWRect buttonRect{{300, 20}, {18, 16}};
    std::shared_ptr<TLOutputContext> context = TLOutputContext::outputContext();
    // Made by each test, so that the one with a sound server can start the server first.
    std::shared_ptr<TLOutputDeviceMenuController> controller;
};

TEST_F(DeviceMenu, EndsOnceHoweverItsServiceEnds) {
    controller = PNMake<TLOutputDeviceMenuController>(context);
    const auto error = PNError::posix(EPIPE, "Gone.");
    // Each case gives a service, the result of showMenu, and the message that has to be logged; an
    // empty one means that no error may be logged. The first two fail before any menu: one gives
    // no service, the other an object that lacks the menu's interface.
    const struct {
        PNViewService::Factory service;
        bool isPicked;
        std::string_view logged;
    } cases[] = {
        {[] { return nullptr; }, false, "OutputDeviceMenuService connection error"},
        {[] { return PNMake<PNServiceViewController>(); }, false, "service proxy communication error."},
        {scripted([&](auto& service, auto complete) {
             // The error ends the menu first, so the completion after it must not turn the result
             // into true.
             service.terminateWithError(error);
             complete(true);
         }),
         false, "OutputDeviceMenuService communication error."},
        {scripted([&](auto& service, auto complete) {
             // The first completion decides. The second and the error come too late, and the error
             // is not even logged.
             complete(true);
             complete(false);
             service.terminateWithError(error);
         }),
         true, ""},
        {scripted([&](auto&, auto complete) {
             // While a menu is up, another call is refused and leaves the first one shown.
             EXPECT_FALSE(showMenu());
             EXPECT_TRUE(controller->menuIsShown());
             // Completes from another queue, so showMenu has to wait for the answer. The block
             // keeps its own copy of the completion, since it can run after the script has
             // returned.
             PNQueue::global().async([complete] { complete(true); });
         }),
         true, ""},
    };
    for (const auto& [service, isPicked, logged] : cases) {
        const LogRecorder log;
        const auto standIn = TLOutputDeviceMenuService.replace(service);
        EXPECT_EQ(showMenu(), isPicked) << logged;
        EXPECT_FALSE(controller->menuIsShown());
        // Nothing used to end the wait may stay behind in the host's queue.
        EXPECT_FALSE(PNApplication::shared().hasQueuedEvents());
        settle();
        // Counted after settling, so that a message logged twice or late is noticed as well.
        EXPECT_EQ(log.count(logged.empty() ? "error" : logged), logged.empty() ? 0U : 1U) << logged;
    }
}

TEST_F(DeviceMenu, SwallowsInputButNotTheHostsEvents) {
    controller = PNMake<TLOutputDeviceMenuController>(context);
    PNApplication& application = PNApplication::shared();
    // Both events are queued before the menu opens. The key would otherwise reach the host after
    // the menu has closed.
    application.postEvent({.type = PNEventType::KeyDown});
    application.postEvent({.type = PNEventType::ApplicationDefined});
    const auto standIn = TLOutputDeviceMenuService.replace(scripted([](auto&, auto complete) { complete(false); }));
    showMenu();
    EXPECT_FALSE(application.hasQueuedEvents(PNEventMask::KeyDown));
    EXPECT_TRUE(application.hasQueuedEvents(PNEventMask::ApplicationDefined));
    settle();
}

/// Runs in a process of its own, whose first menu this is, and exits with what it saw: 1 when the first menu waited,
/// 2 when the second did not, 4 when the menu's view was in the main window, hidden, 8 when it had gone afterwards.
void showTwoMenusToAScreenReader(DeviceMenu& test) {
    // Time passes on this clock only when something waits, so any advance during showMenu is a
    // wait.
    const TestClock clock;
    TestWindow window;
    PNApplication::shared().setAccessibilityEnhancedUserInterfaceEnabled(true);
    const PNView& content = *window->contentView();
    // Counted before the first menu, as the measure for the view that is added and removed again.
    const std::size_t viewCount = content.subviews().size();
    int seen = 0;
    const auto standIn = TLOutputDeviceMenuService.replace(scripted([&](auto&, auto complete) {
        // Runs while the menu is up, the only time when its view is in the window.
        if (content.subviews().size() == viewCount + 1 && content.subviews().back()->isHidden())
            seen |= 4;
        complete(false);
    }));
    for (const int bit : {1, 2}) {
        const double start = PNClock::now();
        test.showMenu();
        const bool waited = PNClock::now() > start;
        // The first menu has to wait and the second must not. With waited true and bit 1, or false
        // and bit 2, both sides agree and the bit is set.
        seen |= waited == (bit == 1) ? bit : 0;
    }
    if (content.subviews().size() == viewCount)
        seen |= 8;
    // Ends the process without running destructors or exit handlers; the four bits travel as the
    // exit code, 1 + 2 + 4 + 8 = 15 when all is well.
    std::_Exit(seen);
}

TEST_F(DeviceMenu, OnlyTheFirstMenuOfTheProcessWaitsForAScreenReader) {
    controller = PNMake<TLOutputDeviceMenuController>(context);
    // This style starts the test again in a new process instead of forking in the middle, so no
    // earlier menu has used up the wait.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(showTwoMenusToAScreenReader(*this), testing::ExitedWithCode(15), "");
}

TEST_F(DeviceMenu, PicksAnOutputAndReturnsToTheOneItWouldFollow) {
    PrivateSoundServer server;
    server.addOutput("headset", "Headset", "device.bus=bluetooth");
    controller = PNMake<TLOutputDeviceMenuController>(context);
    ASSERT_TRUE(
        waitUntil([&] { return controller->isExternalOutputDeviceAvailable() && TLOutputDevice::defaultDevice(); }));
    // Read while the speakers are still the default; the menu lists outputs by this name.
    const std::string speakers = TLOutputDevice::defaultDevice()->name();

    TestWindow window;
    std::optional<bool> answer;
    // Shows the menu from within a key event, so that showMenu blocks there while the steps of the
    // script go on. A key pressed while a menu is open is let through and opens no second one.
    const auto opener = PNApplication::shared().monitorEvents(PNEventMask::KeyDown, [&](const PNEvent&) {
        if (PNMenu::openMenu())
            return false;
        answer = showMenu();
        return true;
    });
    bool hasDetails = false;
    // The first step presses the key that opens the menu, the second clicks the row. The answer is
    // taken out each time, so value() throws if no menu was opened, instead of repeating the last
    // answer.
    const auto choose = [&](const std::string& title, PNEventModifierFlags modifiers = {}) {
        window.script({[&] { window.pressKey(U'm', modifiers); },
                       [&] {
                           // The button ends at 20 + 16 = 36 and y grows upward, so the menu has
                           // to lie entirely above it.
                           EXPECT_GT(PNMenu::openMenu()->window()->frame().minY(), buttonRect.maxY());
                           hasDetails = PNMenu::openMenu()->itemWithTitle("Bluetooth, headset") != nullptr;
                           window.click(*menuRow(*PNMenu::openMenu(), title));
                       }});
        settle();
        return std::exchange(answer, std::nullopt).value();
    };

    EXPECT_TRUE(choose("Headset"));
    EXPECT_TRUE(controller->isExternalOutputDevicePicked());
    EXPECT_FALSE(hasDetails);
    // The headset is already picked, so choosing it again changes nothing and counts as not
    // picked. With Option held, the menu adds a line of details.
    EXPECT_FALSE(choose("Headset", PNEventModifierFlags::Option));
    EXPECT_TRUE(hasDetails);

    // Kept for the shared context below, before the speakers replace it here.
    const auto headset = context->outputDevice();
    EXPECT_TRUE(choose(speakers));
    EXPECT_FALSE(controller->isExternalOutputDevicePicked());

    // With the whole process on the headset, it is the default output that has to be picked.
    const auto shared = TLOutputContext::sharedAudioPresentationContext();
    // A context that merely followed the process would now play on the headset, so going back to
    // the speakers takes an explicit choice.
    shared->setOutputDevice(headset, TLOutputDeviceFeaturesAll);
    EXPECT_TRUE(choose(speakers));
    EXPECT_EQ(TLOutputContext::soundDeviceIdentifier(context.get()), "speakers");
    // The shared context outlasts this test, so the headset must not stay set for those that
    // follow.
    shared->setOutputDevice(nullptr, TLOutputDeviceFeaturesAll);
}

} // namespace
