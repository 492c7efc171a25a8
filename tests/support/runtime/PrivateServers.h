#pragma once

#include "support/runtime/ChildProcess.h"

#include <memory>

// The servers of a desktop without hardware. Each sets the environment so that this process and its children use it.
//
// Qt connects to a display and to the buses once and for good, so those two are started on first use and last as
// long as the process: ask for them before the first window, font or bus call. ctest gives every test a process.

/// An X server of 1920 × 1200 pixels with a window manager.
void usePrivateDisplay();

/// A session bus and a system bus.
struct PrivateBuses {
    std::unique_ptr<ChildProcess> session;
    std::unique_ptr<ChildProcess> system;
};
PrivateBuses& usePrivateBuses();

/// A sound server whose one output, "speakers", is the default. What it plays is heard on "speakers.monitor".
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();

    /// Plugs in an output and answers its module. `properties` are further "key=value" pairs, separated by blanks.
    int addOutput(const std::string& name, const std::string& description, const std::string& properties = {});
    /// Plugs in a microphone that hears what the output `heardOutput` plays, and answers its module.
    int addMicrophone(const std::string& name, const std::string& description, const std::string& heardOutput);
    void unplug(int module);
    /// Runs `pactl` and answers what it printed.
    std::string control(std::vector<std::string> arguments);
    /// Ends the server as a crash would.
    void kill();

private:
    std::unique_ptr<ChildProcess> _server;
};
