/*
 * Creates or moves a file under a name that must be free, leaving it to the kernel to refuse a
 * taken name rather than looking first. Results travel as a return value plus errno, so cleanup
 * must not disturb errno.
 */
#include "shared/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int renameWithoutReplacing(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

/// A second name is never given over one that exists.
int linkThenUnlink(const char* from, const char* to) {
    // Fails with EEXIST when the name is taken; after success the file has both names until the
    // unlink.
    if (link(from, to) != 0)
        return -1;
    unlink(from);
    return 0;
}

/// An empty file takes the name first, and the file then takes its place.
int reserveThenRename(const char* from, const char* to) {
    const int reservation = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (reservation < 0)
        return -1;
    close(reservation);
    if (std::rename(from, to) == 0)
        return 0;
    // unlink may overwrite errno, which the caller tests for EEXIST.
    const int failure = errno;
    unlink(to);
    errno = failure;
    return -1;
}

constexpr PlacingStep linuxPlacingSteps[] = {&renameWithoutReplacing, &linkThenUnlink, &reserveThenRename};

} // namespace

const std::span<const PlacingStep> placingSteps = linuxPlacingSteps;

bool moveIntoPlaceOfNothing(const std::string& from, const std::string& to, std::span<const PlacingStep> steps) {
    // The answer when there are no steps to try.
    errno = ENOSYS;
    for (const PlacingStep step : steps) {
        if (step(from.c_str(), to.c_str()) == 0)
            return true;
        // A taken name is final, while other errors lead on to the next step.
        if (errno == EEXIST)
            return false;
    }
    return false;
}

bool writeNewFile(const std::string& path, std::string_view contents) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    int failure = 0;
    while (!contents.empty() && failure == 0) {
        // May write only a part, so the loop goes on with the rest.
        const ssize_t written = write(file, contents.data(), contents.size());
        if (written > 0)
            contents.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0 || errno != EINTR)
            failure = written == 0 ? EIO : errno;
    }
    // close can be the first to report a failed write.
    if (close(file) != 0 && failure == 0)
        failure = errno;
    if (failure == 0)
        return true;
    unlink(path.c_str());
    errno = failure;
    return false;
}
