#include "platform/toolkit/sharing/private/EmailSharingService.h"

#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNQueue.h"

#include <QStandardPaths>

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char program[] = "xdg-email";
constexpr char failureDescription[] = "The mail program could not be opened.";

std::vector<std::string> argumentsFor(const PNSharingItems& items) {
    std::vector<std::string> arguments{program, "--utf8"};
    std::string body;
    for (const PNURL& item : items) {
        if (item.isFileURL())
            arguments.insert(arguments.end(), {"--attach", item.path()});
        else
            body += (body.empty() ? "" : "\n") + item.absoluteString();
    }
    if (!body.empty())
        arguments.insert(arguments.end(), {"--body", body});
    return arguments;
}

/// Answers an `errno` value, or 0.
int start(std::vector<std::string> arguments, pid_t& process) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    // The mail program may outlive us, and must not keep our files and devices open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const int result = posix_spawnp(&process, program, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

bool endsWell(pid_t process) {
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

EmailSharingService::EmailSharingService()
    : PNSharingService({.title = PNBundle::builtIn().localizedString("Email"),
                        .image = PNImage::imageNamed("PNEmailTemplate"),
                        .name = std::string(PNSharingServiceNameComposeEmail)}) {}

bool EmailSharingService::isAvailable() {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

void EmailSharingService::share(const PNSharingItems& items) {
    pid_t process = 0;
    if (const int failure = start(argumentsFor(items), process))
        return didFinishSharing(items, PNError::posix(failure, failureDescription));

    // A thread of its own, since the program may run for as long as the user writes.
    std::thread([self = PNRetain(this), items, process]() mutable {
        const auto error = endsWell(process) ? nullptr : PNError::posix(ENOTSUP, failureDescription);
        PNQueue::main().async([self = std::move(self), items, error] { self->didFinishSharing(items, error); });
    }).detach();
}
