#pragma once

#include "platform/graphics/DWImage.h"
#include "platform/toolkit/PNApplication.h"

/// A place on the screen for the pointer or a finger: the middle of a view, or a point in a view's coordinates.
struct Spot {
    Spot(const PNView& view) : Spot(view, view.bounds().center()) {} // NOLINT(google-explicit-constructor)
    template <std::derived_from<PNView> View>
    Spot(const std::shared_ptr<View>& view) : Spot(*view) {} // NOLINT(google-explicit-constructor)
    Spot(const PNView& view, DWPoint point);
    static Spot onScreen(DWPoint point) { return Spot(point); }

    Spot offsetBy(double dx, double dy) const { return Spot(location + DWPoint{dx, dy}); }

    DWPoint location;

private:
    explicit Spot(DWPoint point) : location(point) {}
};

/// A key window off screen, and a user in front of it. What the user does goes through the application's queue to
/// whichever window lies under the pointer, menus and pop-ups included, and has been handled when the call returns:
///
///     TestWindow window(view, {400, 300});
///     window.click(button);
///     EXPECT_EQ(window.colorAt({*view, {10, 10}}), PNColor::blackColor());
///
/// A press on a slider or a menu button does not return while that follows the pointer in a nested loop. What is to
/// happen meanwhile goes into a `script`, which `click` and `drag` use too.
class TestWindow {
public:
    using Step = std::function<void()>;

    /// Without a view, it has a plain one.
    explicit TestWindow(std::shared_ptr<PNView> contentView = nullptr, DWSize size = {640, 360}, double scale = 1);
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow();

    const std::shared_ptr<PNWindow>& window() const { return _window; }
    PNWindow* operator->() const { return _window.get(); }
    PNView& contentView() const { return *_window->contentView(); }
    /// A point of the window.
    Spot at(double x, double y) const { return Spot::onScreen(_window->convertPointToScreen({x, y})); }

    /// Runs each step once the one before has been handled as far as it can be, inside nested loops as well:
    ///
    ///     window.script({[&] { window.mouseDown(slider); }, [&] { EXPECT_TRUE(isTracking); }, [&] { window.mouseUp();
    ///     }});
    ///
    /// Within a step, what the user does is only queued: look for its effect in the next step. A step may advance the
    /// test clock.
    /// It must not itself wait for later steps: start a menu or a modal loop from an event or the main queue.
    void script(const std::vector<Step>& steps);
    /// Handles what is pending, lays out and draws.
    void update() { script({}); }

    // The mouse

    void moveMouse(Spot spot);
    /// Out of every window.
    void moveMouseAway();
    void mouseDown(Spot spot, int clickCount = 1);
    void dragMouse(Spot spot);
    void mouseUp();
    /// The stage of a stylus that is down.
    void pressToStage(int stage);

    void click(Spot spot, int clickCount = 1);
    void rightClick(Spot spot);
    /// Presses, drags in a few steps, calls `whileHeld` and releases.
    void drag(Spot from, Spot to, Step whileHeld = {});
    void scroll(Spot spot, double deltaX, double deltaY, PNEventPhase phase = PNEventPhase::None);
    void touch(PNTouchPhase phase, Spot spot, std::int64_t identity = 1);
    void tap(Spot spot);

    // The keyboard

    /// Holds these modifier keys from now on, for the mouse too.
    void setModifiers(PNEventModifierFlags flags);
    void keyDown(char32_t character, bool isARepeat = false);
    void keyUp(char32_t character);
    /// Down and up, with `flags` held for that long.
    void pressKey(char32_t character, PNEventModifierFlags flags = PNEventModifierFlags::None);

    /// Any other event. It is for this window unless it names one.
    void send(PNEvent event);

    // Pixels

    std::shared_ptr<DWImage> snapshot();
    /// Of the frontmost window there.
    PNColor colorAt(Spot spot);
    /// The window with its child windows on top, for people to look at.
    void savePNG(const std::string& path);

private:
    PNEvent pointerEvent(PNEventType type, Spot spot) const;
    std::shared_ptr<PNWindow> windowAt(Spot spot) const;
    void sendKey(PNEvent event);
    void runNextStep();

    std::shared_ptr<PNWindow> _window;
    std::vector<Step> _steps;
    /// Where the steps of a script begun inside a step go. Present while one runs.
    std::optional<std::size_t> _insertionIndex;
    PNEventModifierFlags _modifiers = PNEventModifierFlags::None;
    DWPoint _pointer;
    int _clickCount = 0;
    /// A desktop sends a drag to the window in which it began.
    std::weak_ptr<PNWindow> _pressedWindow;
};

/// Whether two colours are within `tolerance` of each other in every component.
bool isCloseTo(const PNColor& color, const PNColor& expected, double tolerance = 0.02);
