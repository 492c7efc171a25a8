#pragma once

#include "platform/runtime/PNValue.h"

// What the standard library does not offer about files. A failure gives nothing, or false. Any thread.

/// The user's XDG cache directory, which need not exist yet. Empty when there is no home.
std::string PNCachesDirectory();

/// A directory for temporary files that only the user can read, made if need be. Empty when there is no place for it.
std::string PNTemporaryDirectory();

/// A link counts, wherever it leads.
bool PNItemExists(const std::string& path);

/// Makes the directories that are missing, for their owner only. True when a directory is at the path afterwards.
bool PNCreatePrivateDirectory(const std::string& path);

/// Makes a file for its owner only. Fails when anything is at the path already, and so never follows a link.
bool PNCreateEmptyPrivateFile(const std::string& path);
std::optional<PNData> PNReadFile(const std::string& path);
/// Writes a file for its owner only, which appears complete or not at all.
bool PNWritePrivateFile(const std::string& path, const PNData& contents);

/// Also of a directory, without what is in it.
std::optional<std::uint64_t> PNFileSize(const std::string& path);

/// Nanoseconds since 1970. Where the file system keeps no birth time, the creation date is the modification date.
std::optional<std::int64_t> PNFileCreationDate(const std::string& path);
std::optional<std::int64_t> PNFileModificationDate(const std::string& path);

/// Extended attributes, by their names without Linux's "user." prefix.
std::optional<PNData> PNExtendedAttribute(const std::string& path, std::string_view name);
bool PNSetExtendedAttribute(const std::string& path, std::string_view name, const PNData& value);
bool PNRemoveExtendedAttribute(const std::string& path, std::string_view name);
