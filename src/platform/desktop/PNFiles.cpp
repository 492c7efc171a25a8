/*
 * Wraps POSIX and Linux file calls, and some of the standard library's, in functions that report
 * failure by their result. Size and dates come from one `statx` helper, and the attribute
 * functions share the one that adds the prefix. Writing goes to a temporary neighbour that is then
 * renamed over the target. No state is kept between calls.
 */
#include "platform/desktop/PNFiles.h"

#include "platform/runtime/PNProcessInfo.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

std::string userAttribute(std::string_view name) {
    return "user." + std::string(name);
}

// Follows links, so size and dates are those of the target, whereas `PNItemExists` looks at the
// link itself.
std::optional<struct statx> fileStatus(const std::string& path) {
    struct statx status {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_SIZE, &status) != 0)
        return std::nullopt;
    return status;
}

std::int64_t nanoseconds(const statx_timestamp& time) {
    constexpr std::int64_t perSecond = 1'000'000'000;
    // One second less than the largest whole number that fits, so that adding `tv_nsec` cannot
    // overflow: seconds are held within 9,223,372,035 either way.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / perSecond - 1;
    return std::clamp<std::int64_t>(time.tv_sec, -limit, limit) * perSecond + time.tv_nsec;
}

bool writeAll(int file, const PNData& contents) {
    for (std::size_t offset = 0; offset < contents.size();) {
        // `write` may take fewer bytes than offered, so the loop goes on from where it stopped. An
        // interrupted call gives -1, which adds nothing to the offset, and the same bytes are
        // tried again.
        const ssize_t count = write(file, contents.data() + offset, contents.size() - offset);
        if (count < 0 && errno != EINTR)
            return false;
        offset += std::max<ssize_t>(count, 0);
    }
    return true;
}

} // namespace

std::string PNCachesDirectory() {
    if (const auto directory = PNProcessInfo::environmentValue("XDG_CACHE_HOME");
        directory && directory->starts_with('/'))
        return *directory;
    const auto home = PNProcessInfo::environmentValue("HOME");
    return home && home->starts_with('/') ? *home + "/.cache" : "";
}

std::string PNTemporaryDirectory() {
    // Others can write to the first two, and may have taken our name there.
    for (const std::string& parent : {PNProcessInfo::environmentValue("TMPDIR").value_or(""), std::string("/tmp"),
                                      PNProcessInfo::environmentValue("HOME").value_or("")}) {
        if (!parent.starts_with('/'))
            continue;
        // With `TMPDIR` unset and an effective user ID of 1000, the empty parent is skipped and
        // the first candidate is /tmp/telbrin-1000.
        std::string path = parent + "/telbrin-" + std::to_string(geteuid());
        // The result is ignored, since the directory may be left from an earlier run; the check
        // below decides.
        mkdir(path.c_str(), 0700);
        struct stat status {};
        // `lstat` makes a link fail the directory test. An owner or a mode that differs, such as
        // 0755, sends the search on to the next parent.
        if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
            (status.st_mode & 0777) == 0700)
            return path;
    }
    return {};
}

bool PNItemExists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool PNCreateEmptyPrivateFile(const std::string& path) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return file >= 0 && close(file) == 0;
}

bool PNCreatePrivateDirectory(const std::string& path) {
    // For /a/b this tries /, /a and /a/b in turn. Those that exist make `mkdir` fail without harm
    // and keep their modes; the check at the end gives the answer.
    std::filesystem::path partial;
    for (const auto& component : std::filesystem::path(path))
        mkdir((partial /= component).c_str(), 0700);
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::optional<PNData> PNReadFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    // The read must fill the whole buffer, so a file that shrinks after its size was taken gives
    // nothing. An empty file gives empty data, not a failure.
    PNData contents(size);
    if (!std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(contents.data()), std::ssize(contents)))
        return std::nullopt;
    return contents;
}

bool PNWritePrivateFile(const std::string& path, const PNData& contents) {
    // The temporary file lies in the target's directory because a rename cannot cross file
    // systems. `mkostemp` replaces the X's in this string and creates the file with mode 0600.
    std::string temporaryPath = path + ".XXXXXX";
    const int file = mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (file < 0)
        return false;
    const bool isWritten = writeAll(file, contents);
    // `close` stands first so that the descriptor is released even after a failed write, and
    // because it can itself report a write error. An existing target stays untouched until the
    // rename.
    if (close(file) == 0 && isWritten && std::rename(temporaryPath.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporaryPath.c_str());
    return false;
}

std::optional<std::uint64_t> PNFileSize(const std::string& path) {
    const auto status = fileStatus(path);
    return status ? std::optional<std::uint64_t>(status->stx_size) : std::nullopt;
}

std::optional<std::int64_t> PNFileCreationDate(const std::string& path) {
    const auto status = fileStatus(path);
    if (!status)
        return std::nullopt;
    // Some file systems claim a birth time and give zero.
    const bool hasBirthTime = (status->stx_mask & STATX_BTIME) && status->stx_btime.tv_sec != 0;
    return nanoseconds(hasBirthTime ? status->stx_btime : status->stx_mtime);
}

std::optional<std::int64_t> PNFileModificationDate(const std::string& path) {
    const auto status = fileStatus(path);
    return status ? std::optional(nanoseconds(status->stx_mtime)) : std::nullopt;
}

std::optional<PNData> PNExtendedAttribute(const std::string& path, std::string_view name) {
    const std::string fullName = userAttribute(name);
    const ssize_t size = getxattr(path.c_str(), fullName.c_str(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    PNData value(size);
    // The value may have changed since its size was asked for; another size counts as a failure
    // rather than giving a cut or padded value.
    if (getxattr(path.c_str(), fullName.c_str(), value.data(), value.size()) != size)
        return std::nullopt;
    return value;
}

bool PNSetExtendedAttribute(const std::string& path, std::string_view name, const PNData& value) {
    // With no flags, this creates the attribute or replaces its value.
    return setxattr(path.c_str(), userAttribute(name).c_str(), value.data(), value.size(), 0) == 0;
}

bool PNRemoveExtendedAttribute(const std::string& path, std::string_view name) {
    return removexattr(path.c_str(), userAttribute(name).c_str()) == 0;
}
