#include "telbrin/utilities/TLFontAdditions.h"

PNFont TLTimeFontOfSize(double size) {
    PNFont font = PNFont::systemFontOfSize(size);
    font.hasRaisedColons = true;
    return font;
}

std::optional<PNFont> TLTimeFontWithName(std::string name, double size) {
    PNFont font = TLTimeFontOfSize(size);
    font.familyName = std::move(name);
    return !font.familyName.empty() && font.isAvailable() ? std::optional(font) : std::nullopt;
}

PNFont TLBoldTimeFontOfSize(double size) {
    return TLTimeFontOfSize(size);
}

PNFont TLMonospacedTimeFontOfSize(double size) {
    PNFont font = TLTimeFontOfSize(size);
    font.hasMonospacedDigits = true;
    return font;
}

PNFont TLCompactMonospacedTimeFontOfSize(double size, PNFontWeight weight) {
    PNFont font = TLMonospacedTimeFontOfSize(size);
    font.isCompact = true;
    font.weight = weight;
    return font;
}
