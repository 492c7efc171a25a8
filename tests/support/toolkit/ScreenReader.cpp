/*
 * Starts an accessibility bus on a private desktop and presses elements through it with a helper
 * program. The private display and buses are set up before the launcher starts, and the
 * constructor returns only once the bus has its name.
 */
#include "support/toolkit/ScreenReader.h"

#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <stdexcept>

ScreenReader::ScreenReader() {
    usePrivateDisplay();
    usePrivateBuses();
    _launcher = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--screen-reader=1"});
    const auto isOnTheBus = [] {
        // dbus-send exits with an error while nobody owns the name, so this turns true when the
        // name has been claimed.
        return runProgramBlocking({"dbus-send", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                   "org.freedesktop.DBus.GetNameOwner", "string:org.a11y.Bus"})
                   .status == 0;
    };
    if (!waitUntil(isOnTheBus))
        throw std::runtime_error("The accessibility bus did not start: " + _launcher->errors());
}

ProgramResult ScreenReader::press(const std::string& label, const std::string& window) const {
    return runProgram({"/usr/bin/python3", sourcePath("tests/desktop/press_by_label.py"), label, window});
}
