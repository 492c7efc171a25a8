#pragma once

#include <string>

enum class PNFontWeight { Light = 300, Regular = 400, Medium = 500, Semibold = 600, Bold = 700 };

/// Describes a font. Its metrics are in points, whatever the scale of the screen, and need the main thread.
struct PNFont {
    static constexpr double systemFontSize = 13;
    static constexpr double smallSystemFontSize = 11;

    static PNFont systemFontOfSize(double size, PNFontWeight weight = PNFontWeight::Regular);
    static PNFont boldSystemFontOfSize(double size) { return systemFontOfSize(size, PNFontWeight::Bold); }

    /// Whether the family is installed. The system font stands in for one that is not.
    bool isAvailable() const;
    /// From the top of a line down to its baseline; a whole number.
    double ascender() const;
    double capHeight() const;
    /// A whole number.
    double lineHeight() const;

    bool operator==(const PNFont&) const = default;
    std::string description() const;

    /// Empty for the system font.
    std::string familyName;
    double pointSize = systemFontSize;
    PNFontWeight weight = PNFontWeight::Regular;
    /// Every digit is as wide as the widest, so that a running number stands still.
    bool hasMonospacedDigits = false;
    /// A colon between two digits is lifted to their middle, as on a clock.
    bool hasRaisedColons = false;
    /// A slightly narrower design, for tight places.
    bool isCompact = false;
};
