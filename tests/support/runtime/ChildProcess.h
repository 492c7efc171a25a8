#pragma once

#include <optional>
#include <string>
#include <vector>

/// A program that a test started. It ends with this object, and with the test if that crashes.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    int id() const { return _id; }
    /// What it has written so far.
    std::string output() const;
    std::string errors() const;

    /// Nothing while it runs; 128 plus the number of a signal that ended it.
    std::optional<int> exitStatus();
    /// Runs the run loop until the program ends. Nothing when the time runs out.
    std::optional<int> waitForExit(double timeout = 60);
    /// Waits for the end without the run loop.
    int blockUntilExit();
    /// Sends a signal and waits for the end.
    void stop(int signal);

private:
    std::optional<int> reap(int options);

    std::string _directory;
    int _id = 0;
    std::optional<int> _exitStatus;
};

struct ProgramResult {
    int status = 0;
    std::string output;
    std::string errors;
};

/// Runs a program to its end while the run loop goes on, so that it can talk to this process.
ProgramResult runProgram(const std::vector<std::string>& arguments);
/// Runs a program to its end without the run loop. Any thread, and also under a `TestClock`.
ProgramResult runProgramBlocking(const std::vector<std::string>& arguments);
