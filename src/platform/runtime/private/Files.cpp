/*
 * Reads a whole regular file into a string, and replaces a file by renaming a finished temporary
 * one over it.
 */
#include "platform/runtime/private/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> contentsOfFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return std::nullopt;

    std::string contents;
    char block[4096];
    while (const std::size_t count = std::fread(block, 1, sizeof block, file))
        contents.append(block, count);
    // `fread` returns 0 both at the end and on an error, so this tells a broken read from a
    // complete one.
    const bool hasFailed = std::ferror(file);
    std::fclose(file);
    return hasFailed ? std::nullopt : std::optional(std::move(contents));
}

bool replaceFile(const std::string& path, std::string_view contents) {
    std::string temporaryPath = path + ".XXXXXX";
    const int file = mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (file < 0)
        return false;

    // A short write counts as failure. Syncing first means the rename puts only contents already
    // on disk in place.
    const bool isWritten = write(file, contents.data(), contents.size()) == std::ssize(contents) && fsync(file) == 0;
    if (close(file) == 0 && isWritten && std::rename(temporaryPath.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporaryPath.c_str());
    return false;
}
