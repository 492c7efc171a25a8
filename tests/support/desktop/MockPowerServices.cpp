/*
 * Starts two D-Bus mocks as child processes and talks to them through the dbus-send program, not
 * through a connection of this process. A mock counts as started once a harmless query to it
 * succeeds, and the same queries later supply the answers for the tests.
 */
#include "support/desktop/MockPowerServices.h"

#include "support/runtime/PrivateServers.h"
#include "support/runtime/TestEnvironment.h"

#include <stdexcept>
#include <unistd.h>

namespace {

using Arguments = std::vector<std::string>;

ProgramResult send(Arguments command, const Arguments& call) {
    command.insert(command.end(), call.begin(), call.end());
    return runProgramBlocking(command);
}

ProgramResult callLogind(const Arguments& call) {
    return send({"dbus-send", "--system", "--print-reply", "--dest=org.freedesktop.login1", "/org/freedesktop/login1"},
                call);
}

ProgramResult listInhibitors() {
    return callLogind({"org.freedesktop.login1.Manager.ListInhibitors"});
}

ProgramResult countScreenSaverInhibitors() {
    // The literal form prints the bare value, which std::stoi can read later.
    return runProgramBlocking({"dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.ScreenSaver",
                               "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver.CountInhibitors"});
}

std::unique_ptr<ChildProcess> startMock(const std::string& mockTemplate, ProgramResult (*probe)()) {
    // Has to come before the child starts, so that the mock and the probe meet on the private
    // buses.
    usePrivateBuses();
    auto mock =
        std::make_unique<ChildProcess>(Arguments{"/usr/bin/python3", "-B", "-m", "dbusmock", "-t", mockTemplate});
    for (int attempt = 0; probe().status != 0; ++attempt) {
        // Gives up at once if the mock has exited, else after 3000 waits of 20 ms, about a minute.
        if (mock->exitStatus() || attempt > 3000)
            throw std::runtime_error(mockTemplate + " did not start: " + mock->errors());
        usleep(20'000);
    }
    return mock;
}

} // namespace

MockPowerServices::MockPowerServices()
    : _logind(startMock("logind", listInhibitors)),
      _screenSaver(startMock(sourcePath("tests/support/desktop/screen_saver.py"), countScreenSaverInhibitors)) {}

bool MockPowerServices::listsInhibitor(const std::string& name) const {
    return listInhibitors().output.find(name) != std::string::npos;
}

int MockPowerServices::screenSaverInhibitorCount() const {
    return std::stoi(countScreenSaverInhibitors().output);
}

void MockPowerServices::announceSleep(bool isAboutToSleep) const {
    // The mock cannot be told from outside to send a signal with this argument, so it first gets a
    // method whose Python body emits it. The signature "b" makes args[0] the boolean passed by the
    // second call.
    callLogind({"org.freedesktop.DBus.Mock.AddMethod", "string:telbrin.Test", "string:Announce", "string:b", "string:",
                "string:self.EmitSignal('org.freedesktop.login1.Manager', 'PrepareForSleep', 'b', [args[0]])"});
    callLogind({"telbrin.Test.Announce", isAboutToSleep ? "boolean:true" : "boolean:false"});
}
