#pragma once

#include "platform/graphics/DWTextLayout.h"
#include "platform/runtime/PNValue.h"

/// A text together with the one look that all of it has.
struct PNAttributedString {
    DWTextLayout layout(double width = PNInfinity) const { return {string, attributes, width}; }
    bool operator==(const PNAttributedString&) const = default;

    std::string string;
    PNTextAttributes attributes = {};
};

/// Adopted by a `PNFormatter` that also decides how its text looks in a `PNTextField`.
class PNAttributedFormatting {
public:
    virtual PNAttributedString attributedStringForObjectValue(const PNValue& value,
                                                              const PNTextAttributes& defaultAttributes) = 0;

protected:
    ~PNAttributedFormatting() = default;
};
