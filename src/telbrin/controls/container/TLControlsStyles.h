#pragma once

#include <string_view>

// The identifiers by which control sets of one shape know each other, and are cross-faded.
inline constexpr std::string_view TLInlineControlsStyleIdentifier = "TLInlineControlsStyleIdentifier";
inline constexpr std::string_view TLFloatingControlsStyleIdentifier = "TLFloatingControlsStyleIdentifier";
inline constexpr std::string_view TLMinimalControlsStyleIdentifier = "TLMinimalControlsStyleIdentifier";
