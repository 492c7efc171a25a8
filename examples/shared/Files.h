#pragma once

#include <span>
#include <string>
#include <string_view>

// Writing files without replacing one that is there, whatever comes to be there meanwhile.

/// A way to give the file at `from` the name `to`, which never replaces what is there: 0, or else -1 with errno set, to
/// EEXIST when something is there.
using PlacingStep = int (*)(const char* from, const char* to);

/// The ways that Linux has, in the order in which they are tried: a file system may lack the first ones.
extern const std::span<const PlacingStep> placingSteps;

/// Gives the file at `from` the name `to` by the first step that works. When something is there, or no step works,
/// it answers false with errno set, to EEXIST when something is there, and the file stays at `from`.
bool moveIntoPlaceOfNothing(const std::string& from, const std::string& to,
                            std::span<const PlacingStep> steps = placingSteps);

/// Makes the file at `path`, which must not be there yet, with these contents. When it cannot, it answers false with
/// errno set, and leaves nothing of its own there.
bool writeNewFile(const std::string& path, std::string_view contents);
