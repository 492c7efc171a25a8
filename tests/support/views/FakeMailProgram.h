#pragma once

#include "platform/runtime/PNFormat.h"
#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

/// While it exists, `xdg-email` is a script that only notes its arguments.
class FakeMailProgram {
public:
    FakeMailProgram() {
        setExitStatus(0);
        setenv("PATH", (_directory + ":" + _formerPath).c_str(), 1);
    }
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;
    ~FakeMailProgram() { setenv("PATH", _formerPath.c_str(), 1); }

    void setExitStatus(int status) {
        // `%%s` survives PNFormat as the shell's own `%s`; the status replaces `%d`. Renaming the
        // finished `.new` file means that a log which exists is also complete.
        writeFile(
            _directory + "/xdg-email",
            PNFormat("#!/bin/sh\nprintf '%%s\\n' \"$@\" >\"$0.new\"\nmv \"$0.new\" \"$0.log\"\nexit %d\n", status));
        std::filesystem::permissions(_directory + "/xdg-email", std::filesystem::perms::owner_all);
    }

    /// None when it is not run in time.
    std::vector<std::string> waitForArguments() const {
        const std::string log = _directory + "/xdg-email.log";
        std::istringstream lines(waitUntil([&] { return std::filesystem::exists(log); }, 60) ? readFile(log) : "");
        std::vector<std::string> arguments;
        for (std::string line; std::getline(lines, line);)
            arguments.push_back(line);
        return arguments;
    }

private:
    const std::string _directory = makeTemporaryDirectory();
    // Initialised before the constructor's body changes PATH, which must be set: a string can't be
    // built from null.
    const std::string _formerPath = std::getenv("PATH");
};
