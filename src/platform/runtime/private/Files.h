#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Nothing unless `path` is a regular file that can be read.
std::optional<std::string> contentsOfFile(const std::string& path);

/// Puts a new file in the place of `path` in one step. On failure the old one stays.
bool replaceFile(const std::string& path, std::string_view contents);
