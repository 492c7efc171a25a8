/*
 * Starts a program with its output and errors redirected to files in a temporary directory, and
 * collects its exit status. All the ways of waiting end in `reap`, which stores the status once
 * for later calls.
 */
#include "support/runtime/ChildProcess.h"

#include "support/runtime/TestClock.h"
#include "support/runtime/TestEnvironment.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) : _directory(makeTemporaryDirectory()) {
    // The argument list and paths are built before the fork, as a child of a threaded process
    // should not allocate memory.
    std::vector<char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    const std::string outputPath = _directory + "/output";
    const std::string errorsPath = _directory + "/errors";

    _id = fork();
    if (_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // `dup2` does not copy the close-on-exec flag, so the three standard streams survive
        // `execvp` while the descriptors opened here close.
        dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
        dup2(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), STDOUT_FILENO);
        dup2(open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), STDERR_FILENO);
        execvp(pointers.front(), pointers.data());
        _exit(127);
    }
    // A failed fork counts as an exit with 127, so `stop` never passes -1 to `kill`, which would
    // signal other processes.
    if (_id < 0)
        _exitStatus = 127;
}

ChildProcess::~ChildProcess() {
    stop(SIGTERM);
}

std::string ChildProcess::output() const {
    return readFile(_directory + "/output");
}

std::string ChildProcess::errors() const {
    return readFile(_directory + "/errors");
}

std::optional<int> ChildProcess::exitStatus() {
    return reap(WNOHANG);
}

std::optional<int> ChildProcess::waitForExit(double timeout) {
    return waitUntil([this] { return exitStatus().has_value(); }, timeout) ? _exitStatus : std::nullopt;
}

int ChildProcess::blockUntilExit() {
    while (!reap(0))
        continue;
    return *_exitStatus;
}

void ChildProcess::stop(int signal) {
    if (!exitStatus())
        kill(_id, signal);
    blockUntilExit();
}

std::optional<int> ChildProcess::reap(int options) {
    int status = 0;
    // A child can be reaped just once, so a known status skips `waitpid`. An end by SIGKILL,
    // signal 9, gives 137.
    if (!_exitStatus && waitpid(_id, &status, options) == _id)
        _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return _exitStatus;
}

ProgramResult runProgram(const std::vector<std::string>& arguments) {
    ChildProcess process(arguments);
    // A timeout gives -1, and the destructor then stops the program.
    const int status = process.waitForExit(120).value_or(-1);
    return {status, process.output(), process.errors()};
}

ProgramResult runProgramBlocking(const std::vector<std::string>& arguments) {
    ChildProcess process(arguments);
    const int status = process.blockUntilExit();
    return {status, process.output(), process.errors()};
}
