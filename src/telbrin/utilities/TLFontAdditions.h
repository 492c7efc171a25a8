#pragma once

#include "platform/graphics/PNFont.h"

#include <optional>

// Fonts for times, whose colons stand at the middle of the digits. Only the compact design comes in other weights.

PNFont TLTimeFontOfSize(double size);
/// Nothing when no such font is installed.
std::optional<PNFont> TLTimeFontWithName(std::string name, double size);
/// The same as `TLTimeFontOfSize`, since it is not compact.
PNFont TLBoldTimeFontOfSize(double size);
PNFont TLMonospacedTimeFontOfSize(double size);
PNFont TLCompactMonospacedTimeFontOfSize(double size, PNFontWeight weight = PNFontWeight::Regular);
