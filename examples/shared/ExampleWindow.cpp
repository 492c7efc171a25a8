#include "shared/ExampleWindow.h"

#include "platform/graphics/DWContext.h"
#include "platform/graphics/DWImage.h"
#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNScreen.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "shared/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

/// A screenshot is taken at the scale that a real window would be told to have.
std::shared_ptr<PNScreen> screenForScreenshot() {
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    return PNScreen::offScreen(PNClamp(PNParseDouble(scale ? scale : "").value_or(1), 1, 4));
}

bool runFor(double seconds, const std::function<bool()>& isDone) {
    return PNRunLoop::main().runUntil(isDone, PNRunLoopMode::Default, PNClock::now() + seconds);
}

/// A control strip goes on filling with thumbnails for a while.
void waitUntilAtRest(const PNWindow& strip) {
    const double deadline = PNClock::now() + 10;
    for (std::uint64_t painted = 0; painted != strip.paintedPixelCount() && PNClock::now() < deadline;) {
        painted = strip.paintedPixelCount();
        runFor(0.5, [] { return false; });
    }
}

std::shared_ptr<DWImage> snapshotWithChildWindows(PNWindow& window) {
    DWRect extent = window.frame();
    for (const auto& child : window.childWindows())
        extent = extent.unionWith(child->frame());

    const double scale = window.backingScaleFactor();
    DWBitmap bitmap(PNSaturate<int>(extent.width() * scale), PNSaturate<int>(extent.height() * scale));
    {
        DWContext context(bitmap.pixels(), scale);
        context.translateBy(-extent.minX(), -extent.minY());
        context.drawImage(*window.snapshot(), window.frame());
        for (const auto& child : window.childWindows())
            context.drawImage(*child->snapshot(), child->frame());
    }
    return DWImage::imageWithBitmap(std::move(bitmap));
}

} // namespace

std::shared_ptr<PNWindow> showExampleWindow(const std::shared_ptr<PNView>& view, DWSize size, std::string title,
                                            bool isForScreenshot) {
    auto window =
        PNMake<PNWindow>(DWRect({}, size), PNWindowStyleStandard, isForScreenshot ? screenForScreenshot() : nullptr);
    window->setTitle(std::move(title));
    window->setContentView(view);
    window->center();
    window->makeKeyAndOrderFront();
    window->makeFirstResponder(view.get());
    return window;
}

void showControlStrip(PNWindow& window) {
    PNMake<PNKeyrailWindow>()->showBelow(window);
}

std::vector<std::string> namedPlatforms() {
    const char* list = std::getenv("QT_QPA_PLATFORM");
    std::vector<std::string> platforms;
    for (std::string_view rest = list ? list : ""; !rest.empty();) {
        const std::string_view platform = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), platform.size() + 1));
        // What follows a colon are options for the platform. Where no name comes before them, Qt and the library
        // would read different platforms, so the entry stands as it is, for none that is known.
        if (!platform.empty())
            platforms.emplace_back(platform.front() == ':' ? platform : platform.substr(0, platform.find(':')));
    }
    // In nothing but separators Qt finds no platform at all.
    if (platforms.empty() && list && *list)
        platforms.emplace_back(list);
    return platforms;
}

std::optional<std::string> unusablePlatformFault() {
    // Qt ends the program when a platform cannot start, and most of those that it has need what a desktop lacks.
    constexpr std::string_view usable[] = {"xcb", "wayland", "wayland-egl", "offscreen"};
    for (const auto& platform : namedPlatforms())
        if (std::find(std::begin(usable), std::end(usable), platform) == std::end(usable))
            return PNFormat("the platform '%@' is none of xcb, wayland, wayland-egl and offscreen", platform);
    return std::nullopt;
}

std::optional<std::string> unreachableDisplayFault() {
    if (auto fault = unusablePlatformFault())
        return fault;
    const std::vector<std::string> displays = PNScreen::unreachableDisplays();
    if (displays.empty())
        return std::nullopt;
    std::string names;
    for (const auto& display : displays)
        names += (names.empty() ? "" : " and ") + display;
    return PNFormat(
        displays.size() == 1 ? "the display %@ could not be reached" : "the displays %@ could not be reached", names);
}

void requireDisplay(const CommandLine& arguments) {
    if (const auto fault = unreachableDisplayFault())
        arguments.fail(*fault + "; --screenshot PNG saves a picture of the window instead");
    if (PNScreen::mainScreen()->isOffScreen())
        arguments.fail("there is no display to show the window on; --screenshot PNG saves a picture of it instead");
}

void prepareForScreenshot() {
    // The library goes off screen by itself when a display does not answer, but leaves a platform that it does not
    // know to Qt.
    if (unusablePlatformFault())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void runUntilClosed(PNWindow& window, const std::function<bool()>& isOver) {
    const auto closing = PNNotificationCenter::defaultCenter().observe(
        PNWindowWillCloseNotification, &window, [](const PNNotification&) { PNApplication::shared().stop(); });
    const auto checking = PNRunLoop::main().observeBeforeWaiting(0, [&] {
        if (isOver && isOver())
            PNApplication::shared().stop();
    });
    if (!isOver || !isOver())
        PNApplication::shared().run();
}

bool saveScreenshot(PNWindow& window, const std::string& path, const std::function<bool()>& isReady) {
    if (!runFor(60, isReady)) {
        CommandLine::complain("there was nothing to show after a minute");
        return false;
    }
    runFor(2 * PNAnimationContext::defaultDuration, [] { return false; });
    for (const auto& strip : std::vector(window.childWindows()))
        waitUntilAtRest(*strip);

    const PNData png = snapshotWithChildWindows(window)->pngData();
    if (writeNewFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        return true;
    CommandLine::complain(errno == EEXIST ? path + " came to exist meanwhile; it is left as it was"
                                          : PNFormat("cannot write %@: %@", path, std::strerror(errno)));
    return false;
}
