/*
 * Plays a user in an off-screen window by posting events to the application. Actions become steps
 * in script, which runs the main run loop and takes the next step when the last one's effects have
 * settled. Called from within a step, script only queues, so compound actions are built from
 * simple ones and keep their order. Pointer position, pressed window, click count and modifiers
 * are kept between actions, and the destructor brings the process's own pointer state to rest.
 * Colours and pictures are read from snapshots of the windows.
 */
#include "support/toolkit/TestWindow.h"

#include "platform/graphics/DWContext.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/runtime/PNScope.h"
#include "platform/toolkit/PNCursor.h"
#include "support/runtime/MainThreadWork.h"
#include "support/runtime/TestEnvironment.h"

namespace {

/// Leaves room on every side for what pops up.
constexpr DWPoint windowOrigin{200, 300};
/// After the windows have drawn.
constexpr int stepOrder = 1'000'000;
/// What one event sets off is over within a few passes. Something that plays never is, so the wait has a limit.
constexpr int maximumSettlingPasses = 20;

/// While time stands still, what an event has handed to another queue is waited for too. Real media never rests.
bool hasWorkPending() {
    return PNClock::replacement() ? waitForMainThreadWork() : pn_detail::MainLoop::shared().hasWork();
}

// A parent comes before its children, which savePNG relies on to draw them on top. A hidden window
// leaves out its children too.
void collectFamily(const std::shared_ptr<PNWindow>& window, std::vector<std::shared_ptr<PNWindow>>& family) {
    if (!window->isVisible())
        return;
    family.push_back(window);
    for (const auto& child : window->childWindows())
        collectFamily(child, family);
}

} // namespace

Spot::Spot(const PNView& view, DWPoint point) : location(view.convertRectToScreen({point, {}}).origin) {}

TestWindow::TestWindow(std::shared_ptr<PNView> contentView, DWSize size, double scale)
    : _window(PNMake<PNWindow>(DWRect(windowOrigin, size), PNWindowStyleStandard, PNScreen::offScreen(scale))) {
    if (contentView)
        _window->setContentView(std::move(contentView));
    _window->makeKeyAndOrderFront();
    update();
}

TestWindow::~TestWindow() {
    // The pointer and the way of navigating are the process's, and the next test expects them at rest.
    _window->close();
    PNApplication& application = PNApplication::shared();
    while (application.hasQueuedEvents())
        application.nextEventMatchingMask(PNEventMask::Any);
    application.sendEvent({.type = PNEventType::LeftMouseDown});
    application.sendEvent({.type = PNEventType::LeftMouseUp});
    application.sendEvent({.type = PNEventType::MouseExited, .window = _window, .locationInWindow = {-1e5, -1e5}});
    PNCursor::setHiddenUntilMouseMoves(false);
}

void TestWindow::script(const std::vector<Step>& steps) {
    // Inside a step, the new steps go in front of those still waiting, and the call returns before
    // they run. With B waiting, a step that scripts X and then Y moves the index from 0 to 1 to 2
    // and leaves X, Y, B.
    if (_insertionIndex) {
        _steps.insert(_steps.begin() + static_cast<std::ptrdiff_t>(*_insertionIndex), steps.begin(), steps.end());
        *_insertionIndex += steps.size();
        return;
    }
    _steps.insert(_steps.end(), steps.begin(), steps.end());
    // The wait ends when the list is empty, so without this last step it would end before the
    // effects of the real last one had settled.
    _steps.emplace_back([] {});

    PNRunLoop& loop = PNRunLoop::main();
    int busyPasses = 0;
    const auto stepper = loop.observeBeforeWaiting(stepOrder, [&] {
        if (_steps.empty())
            return;
        // Pending work goes before the next step, but for 20 passes at most: on the 21st busy pass
        // the step runs anyway and the count starts again.
        if (!hasWorkPending() || ++busyPasses > maximumSettlingPasses) {
            busyPasses = 0;
            runNextStep();
        }
        // Without it the loop could go to sleep with steps still waiting.
        loop.wakeUp();
    });
    // If a step throws, those left over must not run in the next script.
    const PNScopeExit forgetSteps([this] { _steps.clear(); });
    loop.runUntil([this] { return _steps.empty(); }, loop.currentMode());
}

void TestWindow::runNextStep() {
    // Taken off the list before it runs, because the step may itself add to the list through
    // script.
    const Step step = std::move(_steps.front());
    _steps.erase(_steps.begin());
    // Marks that a step is running, so that script queues at the front; the old value comes back
    // afterwards.
    const PNScopedValue<std::optional<std::size_t>> inStep(_insertionIndex, 0);
    step();
}

void TestWindow::send(PNEvent event) {
    if (event.window.expired())
        event.window = _window;
    event.modifierFlags |= _modifiers;
    script({[event]() mutable {
        event.timestamp = PNClock::now();
        PNApplication::shared().postEvent(event);
    }});
}

// The mouse

std::shared_ptr<PNWindow> TestWindow::windowAt(Spot spot) const {
    const auto windows = PNApplication::shared().windows();
    // An open menu has the pointer wherever that is.
    std::shared_ptr<PNWindow> menu;
    // Searched from the end of the list, so that where windows overlap the later one wins. A menu
    // met on the way takes the spot from an ordinary window further on.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (!menu && (*window)->level() == PNWindowLevel::PopUpMenu)
            menu = *window;
        if ((*window)->frame().contains(spot.location) && !(*window)->ignoresMouseEvents())
            return menu && (*window)->level() != PNWindowLevel::PopUpMenu ? menu : *window;
    }
    return menu ? menu : _window;
}

PNEvent TestWindow::pointerEvent(PNEventType type, Spot spot) const {
    const bool isHeld = PNHasAny(PNEventMaskFromType(type), PNEventMask::AnyMouseDown | PNEventMask::AnyMouseDragged);
    const auto pressed = _pressedWindow.lock();
    // Between press and release the pressed window gets the events, even with the pointer outside
    // it, unless it is no longer visible.
    const auto window = pressed && pressed->isVisible() ? pressed : windowAt(spot);
    return {.type = type,
            .window = window,
            .locationInWindow = window->convertPointFromScreen(spot.location),
            .clickCount = _clickCount,
            .pressure = isHeld ? 1.0 : 0.0};
}

void TestWindow::moveMouse(Spot spot) {
    // The event is built inside the step, so the window under the spot is looked up after earlier
    // steps have had their effect.
    script({[=, this] {
        _pointer = spot.location;
        send(pointerEvent(PNEventType::MouseMoved, spot));
    }});
}

void TestWindow::moveMouseAway() {
    script({[this] {
        PNEvent event = pointerEvent(PNEventType::MouseExited, Spot::onScreen(_pointer));
        event.locationInWindow = {-1e5, -1e5};
        send(event);
    }});
}

void TestWindow::mouseDown(Spot spot, int clickCount) {
    script({[=, this] {
        _pointer = spot.location;
        _clickCount = clickCount;
        _pressedWindow = windowAt(spot);
        send(pointerEvent(PNEventType::LeftMouseDown, spot));
    }});
}

void TestWindow::dragMouse(Spot spot) {
    script({[=, this] {
        _pointer = spot.location;
        send(pointerEvent(PNEventType::LeftMouseDragged, spot));
    }});
}

void TestWindow::mouseUp() {
    script({[this] {
        send(pointerEvent(PNEventType::LeftMouseUp, Spot::onScreen(_pointer)));
        // Only after the release is built, which still has to go to the pressed window.
        _pressedWindow.reset();
    }});
}

void TestWindow::pressToStage(int stage) {
    script({[=, this] {
        PNEvent event = pointerEvent(PNEventType::Pressure, Spot::onScreen(_pointer));
        event.stage = stage;
        // Replaces the pressure from pointerEvent: stage 1 gives 0.5 and stage 2 gives 1.
        event.pressure = stage / 2.0;
        send(event);
    }});
}

void TestWindow::click(Spot spot, int clickCount) {
    script({[=, this] {
        mouseDown(spot, clickCount);
        mouseUp();
    }});
}

void TestWindow::rightClick(Spot spot) {
    script({[=, this] { send(pointerEvent(PNEventType::RightMouseDown, spot)); },
            [=, this] { send(pointerEvent(PNEventType::RightMouseUp, spot)); }});
}

void TestWindow::drag(Spot from, Spot to, Step whileHeld) {
    script({[=, this] {
        const DWPoint travel = to.location - from.location;
        mouseDown(from);
        // A travel of 100 stops at 25, 50 and 75 before the end, so a control sees several moves
        // rather than one jump.
        for (const double part : {0.25, 0.5, 0.75})
            dragMouse(from.offsetBy(travel.x * part, travel.y * part));
        dragMouse(to);
        if (whileHeld)
            script({whileHeld});
        mouseUp();
    }});
}

void TestWindow::scroll(Spot spot, double deltaX, double deltaY, PNEventPhase phase) {
    PNEvent event = pointerEvent(PNEventType::ScrollWheel, spot);
    event.scrollingDeltaX = deltaX;
    event.scrollingDeltaY = deltaY;
    event.hasPreciseScrollingDeltas = phase != PNEventPhase::None;
    event.phase = phase;
    send(event);
}

void TestWindow::touch(PNTouchPhase phase, Spot spot, std::int64_t identity) {
    PNEvent event = pointerEvent(PNEventType::DirectTouch, spot);
    event.touches = {{identity, phase, event.locationInWindow}};
    send(event);
}

void TestWindow::tap(Spot spot) {
    script({[=, this] {
        touch(PNTouchPhase::Began, spot);
        touch(PNTouchPhase::Ended, spot);
    }});
}

// The keyboard

void TestWindow::setModifiers(PNEventModifierFlags flags) {
    script({[=, this] {
        // Set first, because send adds these flags to the event, which thus carries the new state.
        _modifiers = flags;
        sendKey({.type = PNEventType::FlagsChanged});
    }});
}

void TestWindow::keyDown(char32_t character, bool isARepeat) {
    sendKey({.type = PNEventType::KeyDown, .charactersIgnoringModifiers = {character}, .isARepeat = isARepeat});
}

void TestWindow::keyUp(char32_t character) {
    sendKey({.type = PNEventType::KeyUp, .charactersIgnoringModifiers = {character}});
}

void TestWindow::pressKey(char32_t character, PNEventModifierFlags flags) {
    script({[=, this] {
        // The flags go with these two events only, and add to the ones set by setModifiers.
        for (const PNEventType type : {PNEventType::KeyDown, PNEventType::KeyUp})
            sendKey({.type = type, .modifierFlags = flags, .charactersIgnoringModifiers = {character}});
    }});
}

void TestWindow::sendKey(PNEvent event) {
    script({[=, this]() mutable {
        // Looked up when the step runs, as an earlier step may have moved the keyboard to another
        // window.
        event.window = PNWeak(PNApplication::shared().keyWindow());
        send(event);
    }});
}

// Pixels

std::shared_ptr<DWImage> TestWindow::snapshot() {
    return _window->snapshot();
}

PNColor TestWindow::colorAt(Spot spot) {
    auto window = windowAt(spot);
    // Where a child window is clear, its parent shows through.
    while (window->parentWindow() && window->isClearAtPoint(window->convertPointFromScreen(spot.location)))
        window = PNRetain(window->parentWindow());
    const DWPoint point = window->convertPointFromScreen(spot.location);
    const double scale = window->backingScaleFactor();
    const auto image = window->snapshot();
    // Image rows count from the top. In an image 400 high at scale 2, y = 10.3 gives 20 from the
    // bottom, so row 379.
    return image->colorAt(PNSaturate<int>(std::floor(point.x * scale)),
                          image->height() - 1 - PNSaturate<int>(std::floor(point.y * scale)));
}

void TestWindow::savePNG(const std::string& path) {
    std::vector<std::shared_ptr<PNWindow>> family;
    collectFamily(_window, family);
    DWRect extent;
    for (const auto& window : family)
        extent = extent.unionWith(window->frame());

    const double scale = _window->backingScaleFactor();
    DWBitmap bitmap(PNSaturate<int>(extent.width() * scale), PNSaturate<int>(extent.height() * scale));
    {
        // The context is gone at the end of this block, before the bitmap it draws into is moved
        // away.
        DWContext context(bitmap.pixels(), scale);
        // Brings the lower left corner of the family to the origin, so a window that sticks out to
        // the left or below is still in the picture.
        context.translateBy(-extent.minX(), -extent.minY());
        context.fillRect(extent, PNColor::grayColor());
        for (const auto& window : family)
            context.drawImage(*window->snapshot(), window->frame());
    }
    const PNData data = DWImage::imageWithBitmap(std::move(bitmap))->pngData();
    writeFile(path, std::string(data.begin(), data.end()));
}

bool isCloseTo(const PNColor& color, const PNColor& expected, double tolerance) {
    // Each channel is compared by itself, and a difference equal to the tolerance still counts as
    // close: with 0.25, red 0.5 matches 0.75 but not 0.8.
    return std::abs(color.red() - expected.red()) <= tolerance &&
           std::abs(color.green() - expected.green()) <= tolerance &&
           std::abs(color.blue() - expected.blue()) <= tolerance &&
           std::abs(color.alpha() - expected.alpha()) <= tolerance;
}
