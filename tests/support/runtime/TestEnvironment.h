#pragma once

#include <string>
#include <string_view>

/// Cuts the process off from the user's settings, caches, display, buses and sound server, and gives it a scratch
/// directory that is removed afterwards. Every test and benchmark program has one for its whole run.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
};

/// A new, empty directory inside the scratch directory.
std::string makeTemporaryDirectory();
/// A path in the checkout, such as "tests/desktop/press_button.py".
std::string sourcePath(std::string_view relativePath);
/// A path in the build directory, such as "bin/telbrin-player".
std::string buildPath(std::string_view relativePath);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view contents);
