#pragma once

#include <fstream>
#include <string>

/// The number after `name` in a status file of /proc, or 0.
inline double statusField(const std::string& path, std::string_view name) {
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name))
            return std::stod(line.substr(name.size()));
    }
    return 0;
}

/// The memory of this process that no file backs.
inline double residentMebibytes() {
    return statusField("/proc/self/status", "RssAnon:") / 1024;
}
