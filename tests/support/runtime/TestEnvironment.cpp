/*
 * Points the process at a scratch directory of its own by rewriting environment variables, and
 * offers helpers for files there, in the checkout and in the build. The constructor makes the
 * directory that makeTemporaryDirectory builds on, so the object has to exist before that helper
 * is called.
 */
#include "support/runtime/TestEnvironment.h"

#include "platform/runtime/PNLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string& scratchDirectory() {
    static auto* path = new std::string;
    return *path;
}

std::string makeDirectoryIn(const std::string& parent, const std::string& prefix) {
    // mkdtemp overwrites the six X's in place, so the string returned is the name of the real
    // directory.
    std::string path = parent + "/" + prefix + "XXXXXX";
    if (!mkdtemp(path.data()))
        throw std::runtime_error("Cannot make a directory in " + parent);
    return path;
}

} // namespace

TestEnvironment::TestEnvironment() {
    scratchDirectory() = makeDirectoryIn(std::filesystem::temp_directory_path(), "telbrin-test-");
    for (const char* name : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(name, makeTemporaryDirectory().c_str(), 1);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR",
                             "AT_SPI_BUS_ADDRESS", "LANGUAGE", "LC_ALL", "TLLoggingLevel"})
        unsetenv(name);

    // Nothing is created at this path, so a connection to either bus fails rather than reaching
    // the user's.
    const std::string nowhere = scratchDirectory() + "/nowhere";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + nowhere).c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + nowhere).c_str(), 1);
    // Nobody listens here until a PrivateSoundServer does.
    setenv("PULSE_SERVER", ("unix:" + scratchDirectory() + "/sound").c_str(), 1);
    setenv("SSL_CERT_FILE", (scratchDirectory() + "/trusted.pem").c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    PNLog::setSink([](const PNLogEntry&) {});
}

TestEnvironment::~TestEnvironment() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(scratchDirectory(), ignored);
}

std::string makeTemporaryDirectory() {
    return makeDirectoryIn(scratchDirectory(), "");
}

std::string sourcePath(std::string_view relativePath) {
    return SOURCE_DIRECTORY "/" + std::string(relativePath);
}

std::string buildPath(std::string_view relativePath) {
    return BUILD_DIRECTORY "/" + std::string(relativePath);
}

std::string readFile(const std::string& path) {
    std::ostringstream contents;
    // A file that cannot be opened reads as an empty string, just as an empty file does.
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary) << contents;
}
