/*
 * Checks the toolkit's windows against a real display: drawing, input, full screen, child windows,
 * closing, a Qt host, accessibility and Wayland. Probe views fill themselves with one colour and
 * log the events they get, so that a test can compare pixels through shows() and input through
 * logs(). Both poll, since painting and events arrive some time after the call that causes them.
 * The Wayland test starts its own compositor in place of a TestDesktop and counts painted pixels.
 */
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/controls/PNButton.h"
#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/ProbeView.h"
#include "support/toolkit/ScreenReader.h"
#include "support/toolkit/TestDesktop.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Log = ProbeView::Log;
constexpr PNColor red = PNColor::redColor();
constexpr PNColor blue{0, 0, 1};

// A target for a button's action that counts how often it was called.
class Counter : public PNObject {
    PN_OBJECT(Counter, PNObject);

public:
    static void declareKeys(PNKeys<Self>& keys) {
        // The name under which the action is found; the button below is given the same string.
        keys.action("count:", [](Self& self) { ++self.count; });
    }

    int count = 0;
};

bool shows(TestDesktop& desktop, Spot spot, PNColor color) {
    return waitUntil([&] { return isCloseTo(desktop.colorAt(spot), color); });
}

// The log has to match as a whole, so a surplus event fails as well as a missing one. Taking the
// log reports what was there and empties it, so the next call sees later events only.
bool logs(ProbeView& view, const Log& expected) {
    const bool didLog = waitUntil([&] { return view.log == expected; });
    EXPECT_EQ(view.takeLog(), expected);
    return didLog;
}

// The scales are strings because they go into the environment as they are; the test turns them
// into numbers to compare.
class WindowAtScale : public testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Scales, WindowAtScale, testing::Values("1", "1.5", "2"));

TEST_P(WindowAtScale, ShowsItsViewsAndTakesRealInput) {
    // Comes before the desktop is made, as Qt reads this variable when its application starts.
    setenv("QT_SCALE_FACTOR", GetParam(), 1);
    TestDesktop desktop;
    const auto content = PNMake<PNView>();
    // Odd numbers put the edges between pixels at a scale of 1.5, where 21 becomes 31.5.
    const auto view = ProbeView::in(*content, {21, 21, 101, 51}, red);
    view->acceptsFocus = true;
    view->trackPointer();
    // The pointer is parked in a corner first, so that it enters the view with the click and not
    // when the window appears.
    desktop.moveMouse(Spot::onScreen({5, 5}));
    const auto window = desktop.showWindow(content, {400, 200});
    EXPECT_EQ(window->backingScaleFactor(), std::stod(GetParam()));
    EXPECT_TRUE(shows(desktop, view, red));

    desktop.click(view);
    ASSERT_TRUE(logs(*view, {"entered", "down", "up"}));
    // A click goes to the middle of the view, and half of 51 is 25.5.
    EXPECT_NEAR(view->lastEvent.locationInView(*view).y, 25.5, 1.5);
    desktop.pressKey("ctrl+j");
    ASSERT_TRUE(logs(*view, {"key"}));
    EXPECT_EQ(view->lastEvent.keyCharacter(), U'j');
    // The Control key arrives as the toolkit's Command modifier.
    EXPECT_EQ(view->lastEvent.modifierFlags, PNEventModifierFlags::Command);
    // Button 4 is the wheel turned upwards in X11, so it has to come as a scroll with a positive
    // delta and not as a press.
    desktop.click(view, 4);
    ASSERT_TRUE(logs(*view, {"scroll"}));
    EXPECT_GT(view->lastEvent.scrollingDeltaY, 0);
    desktop.moveMouse(Spot::onScreen({5, 5}));
    EXPECT_TRUE(logs(*view, {"exited"}));

    view->color = blue;
    // Changing the colour is not enough; the view has to be told to draw again.
    view->setNeedsDisplay();
    EXPECT_TRUE(shows(desktop, view, blue));
}

TEST(Window, GoesFullScreenAndComesBack) {
    TestDesktop desktop;
    // The empty rectangle does not matter here, as the view becomes the window's content and is
    // seen to fill the screen below.
    const auto window = desktop.showWindow(PNMake<ProbeView>(DWRect(), red));
    const DWRect windowedFrame = window->frame();
    // Close to the far corner of the screen, where the window shows only once it covers
    // everything.
    const Spot corner = Spot::onScreen({1915, 1195});

    window->toggleFullScreen();
    EXPECT_TRUE(waitUntil([&] { return window->isFullScreen() && window->frame() == window->screen()->frame(); }));
    EXPECT_TRUE(shows(desktop, corner, red));
    window->toggleFullScreen();
    EXPECT_TRUE(waitUntil([&] { return !window->isFullScreen() && window->frame() == windowedFrame; }));

    // The other way: a borderless window that grows until it covers the screen.
    auto cover = PNMake<PNWindow>(windowedFrame, PNWindowStyleMask::Borderless);
    cover->setLevel(PNWindowLevel::Shielding);
    cover->setContentView(PNMake<ProbeView>(DWRect(), blue));
    cover->makeKeyAndOrderFront();
    // No full screen call is made here: covering the whole screen has to be enough for the window
    // to count as full screen.
    cover->animator().setFrame(cover->screen()->frame());
    EXPECT_TRUE(shows(desktop, corner, blue));
    EXPECT_TRUE(waitUntil([&] { return cover->isKeyWindow() && cover->isFullScreen(); }));
    cover->animator().setFrame(windowedFrame);
    // The corner is looked at too, because the frame may be back before the screen has been
    // repainted.
    EXPECT_TRUE(
        waitUntil([&] { return cover->frame() == windowedFrame && !isCloseTo(desktop.colorAt(corner), blue); }));
    // Dropping the last reference has to take the window off the screen. It had the same frame as
    // the first window, which now shows again and becomes the key window.
    cover = nullptr;
    EXPECT_TRUE(shows(desktop, *window->contentView(), red));
    EXPECT_TRUE(waitUntil([&] { return window->isKeyWindow(); }));
}

TEST(Window, AChildWindowReachesBeyondItsParentAndShowsItThroughItsClearPart) {
    TestDesktop desktop;
    const auto content = PNMake<ProbeView>(DWRect(), red);
    const auto window = desktop.showWindow(content, {300, 100});
    // The child starts at 50 in a parent 100 high and is 200 high, so it reaches up to 250. Its
    // upper half, the solid part, lies from 150 to 250 and thus wholly outside the parent.
    const auto child = PNMake<PNWindow>(window->convertRectToScreen({50, 50, 40, 200}), PNWindowStyleMask::Borderless);
    child->setOpaque(false);
    child->setBackgroundColor(PNColor::clearColor());
    const auto solid = ProbeView::in(*child->contentView(), {0, 100, 40, 100}, blue);
    window->addChildWindow(child);

    EXPECT_TRUE(shows(desktop, solid, blue));
    // This place is (20, 20) in the child, in its clear half, so both the colour and the click
    // have to come from the parent.
    EXPECT_TRUE(shows(desktop, {*content, {70, 70}}, red));
    desktop.click({*content, {70, 70}});
    EXPECT_TRUE(logs(*content, {"down", "up"}));
    desktop.click(solid);
    EXPECT_TRUE(logs(*solid, {"down", "up"}));
    // Clicking the child must not take the key status away from its parent.
    EXPECT_TRUE(window->isKeyWindow());
}

TEST(Window, RestsWhenIdleAndMayBeFreedByItsCloseButton) {
    TestDesktop desktop;
    auto window = desktop.showWindow(PNMake<ProbeView>(DWRect(), red));
    PNRunLoop& loop = PNRunLoop::main();
    // An idle loop may make up to 3 passes in half a second. The measurement is repeated, because
    // the window's first drawing may still keep the loop busy.
    EXPECT_TRUE(waitUntil([&] {
        const auto passes = loop.passCount();
        runFor(0.5);
        return loop.passCount() - passes <= 3;
    }));

    // This drops the last reference from within the window's own notification, so the window has
    // to survive being released while it is closing.
    const auto observation = window->observe("visible", [&] { window = nullptr; });
    desktop.pressKey("alt+F4");
    EXPECT_TRUE(waitUntil([&] { return !window && !PNApplication::shared().isActive(); }));
}

TEST(Window, LivesInsideAQtHostAndOutlivesIt) {
    TestDesktop desktop;
    // Smaller than the view placed in it. The host is expected to give the window its own size of
    // 500 by 300, which brings the view into sight.
    const auto window = PNMake<PNWindow>(DWRect(0, 0, 10, 10), PNWindowStyleMask::Borderless);
    const auto view = ProbeView::in(*window->contentView(), {20, 20, 100, 50}, red);
    view->acceptsFocus = true;
    auto host = desktop.showQtHost(*window);
    EXPECT_EQ(window->frame().size, (DWSize{500, 300}));
    EXPECT_TRUE(shows(desktop, view, red));

    desktop.click(view);
    ASSERT_TRUE(waitUntil([&] { return window->isKeyWindow(); }));
    desktop.pressKey("space");
    // No entering is logged, unlike in the test of the scales, because this view was not asked to
    // track the pointer.
    EXPECT_TRUE(logs(*view, {"down", "up", "key"}));

    // The window is still held here after its host is gone. Asking for a redraw then has to do no
    // harm.
    host = nullptr;
    view->setNeedsDisplay();
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST(Window, AScreenReaderFindsAButtonByItsLabelAndPressesIt) {
    const ScreenReader screenReader;
    TestDesktop desktop;
    const auto counter = PNMake<Counter>();
    const auto button = PNMake<PNButton>();
    button->setFrame({20, 20, 80, 30});
    button->setAccessibilityLabel("play/pause");
    // The target is handed over as a plain pointer; the counter is declared before the button and
    // so outlives this reference to it.
    button->setTarget(counter.get());
    button->setAction("count:");
    const auto content = PNMake<PNView>();
    content->addSubview(button);
    const auto window = desktop.showWindow(content);

    const ProgramResult result = screenReader.press("play/pause");
    // The role that was found, which shows that the label led to a button.
    EXPECT_EQ(result.output, "push button\n") << result.errors;
    EXPECT_TRUE(waitUntil([&] { return counter->count == 1; }));
    // The application has to notice by itself that a screen reader is in use.
    EXPECT_TRUE(waitUntil([] { return PNApplication::shared().isAccessibilityEnhancedUserInterfaceEnabled(); }));
}

TEST(Window, PaintsOnWayland) {
    // It has to outlast the test, as Qt ends a process that loses its display.
    static const auto& weston =
        *new ChildProcess({"weston", "--backend=headless-backend.so", "--socket=telbrin", "--idle-time=0"});
    // The runtime directory must be set in the environment, as a string can't be made from a null
    // pointer. The name at the end is the one given to the compositor above.
    const std::string socket = std::string(getenv("XDG_RUNTIME_DIR")) + "/telbrin";
    ASSERT_TRUE(waitUntil([&] { return access(socket.c_str(), F_OK) == 0; })) << weston.errors();
    // Set once the socket exists and before the window is made, so that the window opens on this
    // compositor.
    setenv("WAYLAND_DISPLAY", "telbrin", 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);

    const auto window = PNMake<PNWindow>(DWRect(0, 0, 400, 200));
    const auto view = ProbeView::in(*window->contentView(), {20, 20, 100, 50}, red);
    window->makeKeyAndOrderFront();
    EXPECT_FALSE(window->screen()->isOffScreen());
    // The window has 400 * 200 = 80000 pixels, and at least that many must have been painted.
    ASSERT_TRUE(waitUntil([&] { return window->paintedPixelCount() >= 400 * 200; }));
    window->toggleFullScreen();
    EXPECT_TRUE(waitUntil([&] { return window->frame().size == window->screen()->frame().size; }));
}

} // namespace
