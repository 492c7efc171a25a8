/*
 * Starts a display, message buses and a sound server as child processes and points the environment
 * at them. `startServer` polls until a server shows that it is ready: by a printed line, a file it
 * creates or a client that succeeds. Display and buses are kept in statics for the life of the
 * process, whereas a sound server belongs to its object, which controls it through `pactl`.
 */
#include "support/runtime/PrivateServers.h"

#include "support/runtime/TestEnvironment.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

/// Starts a server and blocks until it is ready. The run loop stays out of it, as the clock may be a test's.
std::unique_ptr<ChildProcess> startServer(const std::vector<std::string>& arguments,
                                          const std::function<bool(ChildProcess&)>& isReady) {
    auto server = std::make_unique<ChildProcess>(arguments);
    for (int attempt = 0; !isReady(*server); ++attempt) {
        // A server that has ended fails at once with what it printed as errors. One that hangs
        // fails after about 6000 waits of 10 ms, a minute, plus the time the checks take.
        if (server->exitStatus() || attempt > 6000)
            throw std::runtime_error(arguments.front() + " did not start: " + server->errors());
        usleep(10'000);
    }
    return server;
}

// Waiting for the line break ensures that `firstLine` does not read half a display number.
bool hasPrintedALine(const ChildProcess& server) {
    return server.output().ends_with('\n');
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

std::unique_ptr<ChildProcess> startBus(const char* addressVariable) {
    const std::string address = "unix:path=" + makeTemporaryDirectory() + "/bus";
    setenv(addressVariable, address.c_str(), 1);
    return startServer({"dbus-daemon", "--session", "--nofork", "--print-address", "--address=" + address},
                       hasPrintedALine);
}

struct PrivateDisplay {
    PrivateDisplay() {
        // With `-displayfd 1`, Xvfb chooses a free display and prints its number: "7" becomes the
        // DISPLAY ":7". This must be set before openbox starts, which inherits it.
        server = startServer(
            {"Xvfb", "-displayfd", "1", "-screen", "0", "1920x1200x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"},
            hasPrintedALine);
        setenv("DISPLAY", (":" + firstLine(server->output())).c_str(), 1);

        const std::string readyFile = makeTemporaryDirectory() + "/ready";
        // Openbox runs the startup command once it is up, so the file it touches marks the window
        // manager as ready.
        windowManager = startServer({"openbox", "--sm-disable", "--startup", "touch " + readyFile},
                                    [&](ChildProcess&) { return access(readyFile.c_str(), F_OK) == 0; });
    }

    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> windowManager;
};

} // namespace

// These servers are never stopped from here, since Qt ends a process that loses its display. They end with us.

void usePrivateDisplay() {
    [[maybe_unused]] static const auto* volatile display = new PrivateDisplay;
}

PrivateBuses& usePrivateBuses() {
    // The static is initialised on the first call, and later calls answer the same buses.
    static auto* buses = new PrivateBuses{startBus("DBUS_SESSION_BUS_ADDRESS"), startBus("DBUS_SYSTEM_BUS_ADDRESS")};
    return *buses;
}

PrivateSoundServer::PrivateSoundServer() {
    const std::string directory = makeTemporaryDirectory();
    // PULSE_SERVER must already hold an address that begins with "unix:". "unix:/a/b" gives the
    // path "/a/b", where clients of this process will look.
    const std::string socket = std::string(std::getenv("PULSE_SERVER")).substr(std::strlen("unix:"));
    // `-n` skips the default script, so the server starts with just the module loaded here and has
    // no outputs until `addOutput`. The negative idle time keeps it running without clients.
    _server = startServer({"env", "PULSE_RUNTIME_PATH=" + directory, "PULSE_STATE_PATH=" + directory, "pulseaudio",
                           "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                           "--disable-shm", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                          [](ChildProcess&) {
                              return runProgramBlocking({"pactl", "info"}).status == 0;
                          });
    addOutput("speakers", "Speakers");
    control({"set-default-sink", "speakers"});
}

PrivateSoundServer::~PrivateSoundServer() {
    // After an earlier `kill` this sends nothing more, as the process has kept its exit status.
    kill();
}

int PrivateSoundServer::addOutput(const std::string& name, const std::string& description,
                                  const std::string& properties) {
    // `pactl` prints the number of the loaded module, which `unplug` takes. The inner quotes keep
    // a description with blanks in one piece, the outer ones the whole property list.
    return std::stoi(control({"load-module", "module-null-sink", "sink_name=" + name, "rate=48000", "norewinds=1",
                              "sink_properties='device.description=\"" + description + "\" " + properties + "'"}));
}

int PrivateSoundServer::addMicrophone(const std::string& name, const std::string& description,
                                      const std::string& heardOutput) {
    return std::stoi(
        control({"load-module", "module-remap-source", "source_name=" + name, "master=" + heardOutput + ".monitor",
                 "source_properties='device.description=\"" + description + "\"'"}));
}

void PrivateSoundServer::unplug(int module) {
    control({"unload-module", std::to_string(module)});
}

std::string PrivateSoundServer::control(std::vector<std::string> arguments) {
    // The caller passes at least a subcommand, which stands at index 1 after this and names the
    // failure.
    arguments.insert(arguments.begin(), "pactl");
    const ProgramResult result = runProgramBlocking(arguments);
    if (result.status != 0)
        throw std::runtime_error("pactl " + arguments[1] + " failed: " + result.errors);
    return result.output;
}

void PrivateSoundServer::kill() {
    // SIGKILL leaves the server no chance to say goodbye to its clients, and `stop` returns once
    // it is gone.
    _server->stop(SIGKILL);
}
