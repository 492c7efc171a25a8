#include "platform/toolkit/sharing/private/EmailSharingService.h"

#include "platform/desktop/PNFiles.h"
#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNProcessInfo.h"
#include "platform/runtime/PNQueue.h"

#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char program[] = "xdg-email";
constexpr char failureDescription[] = "The mail program could not be opened.";

/// `xdg-email` expands backslashes, and lists the attachments for some mail programs between quotes and with commas,
/// unescaped. A file's name could thus add recipients, or attach other files.
bool isMisread(unsigned char byte) {
    return byte == '\\' || byte == '\'' || byte == ',' || byte < ' ';
}

/// The file itself or, if its path would be misread, a twin with a harmless one. Sets `error` when that cannot be made.
fs::path attachmentFor(const fs::path& file, std::error_code& error) {
    // The program resolves symbolic links, so it is their target's path that counts.
    const fs::path target = fs::canonical(file, error);
    if (error || std::ranges::none_of(file.native() + target.native(), isMisread))
        return file;

    std::string name = file.filename();
    std::ranges::replace_if(name, isMisread, '_');
    const std::string temporary = PNTemporaryDirectory();
    const fs::path directory = fs::path(temporary) / PNProcessInfo::globallyUniqueString();
    if (temporary.empty() || !PNCreatePrivateDirectory(directory)) {
        error = std::make_error_code(std::errc::permission_denied);
        return {};
    }
    fs::create_hard_link(target, directory / name, error);
    if (std::error_code ignored; error && !fs::copy_file(target, directory / name, error))
        fs::remove_all(directory, ignored);
    return directory / name;
}

std::string textFor(const PNURL& link) {
    std::string text;
    for (const char byte : link.absoluteString())
        text += byte == '\\' ? "%5C" : std::string(1, byte);
    return text;
}

/// May copy files, so not for the main thread.
std::vector<std::string> argumentsFor(const PNSharingItems& items, std::error_code& error) {
    std::vector<std::string> arguments{program, "--utf8"};
    std::string body;
    for (const PNURL& item : items) {
        if (item.isFileURL())
            arguments.insert(arguments.end(), {"--attach", attachmentFor(item.path(), error)});
        else
            body += (body.empty() ? "" : "\n") + textFor(item);
        if (error)
            return {};
    }
    if (!body.empty())
        arguments.insert(arguments.end(), {"--body", body});
    return arguments;
}

/// Answers an `errno` value, or 0.
int start(std::vector<std::string> arguments, pid_t& process) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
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
    PNQueue::global().async([self = PNRetain(this), items]() mutable {
        std::error_code error;
        const auto arguments = argumentsFor(items, error);
        PNQueue::main().async([self = std::move(self), items, arguments, error] {
            if (error)
                self->didFinishSharing(items, PNError::posix(error.value(), "The file could not be attached."));
            else
                self->runProgram(arguments, items);
        });
    });
}

void EmailSharingService::runProgram(const std::vector<std::string>& arguments, const PNSharingItems& items) {
    pid_t process = 0;
    if (const int failure = start(arguments, process))
        return didFinishSharing(items, PNError::posix(failure, failureDescription));

    // A thread of its own, since the program may run for as long as the user writes.
    std::thread([self = PNRetain(this), items, process]() mutable {
        const auto error = endsWell(process) ? nullptr : PNError::posix(ENOTSUP, failureDescription);
        PNQueue::main().async([self = std::move(self), items, error] { self->didFinishSharing(items, error); });
    }).detach();
}
