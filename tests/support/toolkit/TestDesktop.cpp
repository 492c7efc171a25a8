/*
 * Drives a real window on a private X display by running xdotool, and reads the result back from
 * the screen. Spots are turned into X pixels by pixelAt, both for moving the pointer and for
 * looking up colours. Simple actions are one run of xdotool that is waited for; where a control or
 * menu runs a loop of its own, timers in the common modes do the work meanwhile.
 */
#include "support/toolkit/TestDesktop.h"

#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"
#include "support/toolkit/MenuRows.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <stdexcept>

namespace {

using Arguments = std::vector<std::string>;

Arguments operator+(Arguments first, const Arguments& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Screen points count from the bottom and X pixels from the top, so y is turned over before
// scaling. On a screen 1080 high at scale 2, a spot at (50, 1000) is pixel (100, 160).
QPoint pixelAt(Spot spot) {
    const auto screen = PNScreen::mainScreen();
    const double scale = screen->backingScaleFactor();
    return {PNSaturate<int>(spot.location.x * scale),
            PNSaturate<int>((screen->frame().height() - spot.location.y) * scale)};
}

} // namespace

TestDesktop::TestDesktop() {
    usePrivateDisplay();
    // The private display has to be there before Qt looks for one; an off-screen main screen here
    // means that Qt came first.
    if (PNScreen::mainScreen()->isOffScreen())
        throw std::logic_error("Qt was started before the display. Run this test in a process of its own.");
}

std::shared_ptr<PNWindow> TestDesktop::showWindow(std::shared_ptr<PNView> contentView, DWSize size) {
    auto window = PNMake<PNWindow>(DWRect({200, 100}, size));
    window->setTitle("Test");
    window->setContentView(std::move(contentView));
    window->makeKeyAndOrderFront();
    if (!waitUntil([&] { return window->isKeyWindow() && window->paintedPixelCount() > 0; }))
        throw std::runtime_error("The window did not come up.");
    return window;
}

std::shared_ptr<void> TestDesktop::showQtHost(PNWindow& guest) {
    const auto host = std::make_shared<QWindow>();
    host->setGeometry(300, 300, 600, 400);
    QWindow* embedded = guest.embeddedQtWindow();
    embedded->setParent(host.get());
    embedded->setGeometry(50, 50, 500, 300);
    embedded->show();
    host->show();
    if (!waitUntil([&] { return host->isActive() && guest.paintedPixelCount() > 0; }))
        throw std::runtime_error("The host did not come up.");
    return host;
}

Arguments TestDesktop::moveArguments(Spot spot) {
    return {"mousemove", std::to_string(pixelAt(spot).x()), std::to_string(pixelAt(spot).y())};
}

void TestDesktop::moveMouse(Spot spot) {
    xdotool(moveArguments(spot));
}

void TestDesktop::click(Spot spot, int button) {
    xdotool(moveArguments(spot) + Arguments{"click", std::to_string(button)});
}

void TestDesktop::drag(Spot from, Spot to) {
    // In one run, since the press does not return to us while a control follows the pointer.
    const DWPoint travel = to.location - from.location;
    const Arguments pause{"sleep", "0.05"};
    xdotool(moveArguments(from) + Arguments{"mousedown", "1"} + pause +
            moveArguments(from.offsetBy(travel.x / 2, travel.y / 2)) + pause + moveArguments(to) + pause +
            Arguments{"mouseup", "1"});
}

void TestDesktop::pressKey(const std::string& key) {
    xdotool({"key", key});
}

std::string TestDesktop::xdotool(Arguments arguments) {
    const ProgramResult result = runProgram(Arguments{"xdotool"} + arguments);
    if (result.status != 0)
        throw std::runtime_error("xdotool failed: " + result.errors);
    return result.output;
}

void TestDesktop::startXdotool(Arguments arguments) {
    _started.push_back(std::make_shared<ChildProcess>(Arguments{"xdotool"} + arguments));
}

std::shared_ptr<DWImage> TestDesktop::screenshot() {
    QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Copied, because the pixels belong to the QImage, which is gone when the function returns.
    return DWImage::imageWithBitmap(
        DWBitmap::copyOf({image.bits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine())}));
}

PNColor TestDesktop::colorAt(Spot spot) {
    return screenshot()->colorAt(pixelAt(spot).x(), pixelAt(spot).y());
}

void TestDesktop::savePNG(const std::string& path) {
    const PNData data = screenshot()->pngData();
    writeFile(path, std::string(data.begin(), data.end()));
}

// The menu's loop holds up the caller, so the second click comes from a timer.
bool TestDesktop::chooseFromMenu(Spot opener, std::string_view title) {
    // A release that follows the opening too closely counts as the end of the first click.
    constexpr int ticksBeforeChoosing = 10;
    int ticksWhileOpen = 0;
    const auto choose = [&] {
        const PNView* row = PNMenu::openMenu() ? menuRow(*PNMenu::openMenu(), title) : nullptr;
        // Only ticks with the item in sight count. The test for equality lets the click go out
        // once, on the tenth tick, about half a second after the item appears; later ticks do
        // nothing.
        if (!row || ++ticksWhileOpen != ticksBeforeChoosing)
            return;
        auto arguments = moveArguments(*row);
        arguments.insert(arguments.end(), {"click", "1"});
        startXdotool(arguments);
    };
    bool hasGivenUp = false;
    // Closing the menu ends the loop that holds up the caller, and the flag turns the answer to
    // false even though the menu is gone.
    const auto giveUp = [&] {
        if (PNMenu* menu = PNMenu::openMenu()) {
            hasGivenUp = true;
            menu->cancelTrackingWithoutAnimation();
        }
    };
    const auto chooser = PNTimer::every(0.05, choose, PNRunLoopMode::Common);
    const auto watchdog = PNTimer::after(20, giveUp, PNRunLoopMode::Common);
    click(opener);
    // The count keeps the wait from ending before the menu has opened.
    return waitUntil([&] { return ticksWhileOpen > 0 && !PNMenu::openMenu(); }) && !hasGivenUp;
}

bool TestDesktop::whileHolding(Spot spot, const std::vector<std::function<bool()>>& steps) {
    moveMouse(spot);
    runProgramBlocking({"xdotool", "mousedown", "1"});
    std::size_t done = 0;
    // Does nothing when it fires; takeStep reads its validity as the time limit of 30 seconds.
    const auto watchdog = PNTimer::after(
        30, [] {}, PNRunLoopMode::Common);
    PNTimer stepper;
    const auto takeStep = [&] {
        // A step that answers false is called again on the next tick. The first tick calls
        // steps[0], so the list must not be empty.
        done += steps[done]() ? 1 : 0;
        if (done == steps.size() || !watchdog.isValid()) {
            stepper.invalidate();
            // Released when time runs out as well, so that a loop following the pointer can end.
            runProgramBlocking({"xdotool", "mouseup", "1"});
        }
    };
    stepper = PNTimer::every(0.05, takeStep, PNRunLoopMode::Common);
    return waitUntil([&] { return !stepper.isValid(); }, 60) && done == steps.size();
}
