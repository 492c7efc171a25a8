#pragma once

#include <string>
#include <string_view>

class PNCoder;

/// The free space to keep around a view, in points. A `PNValue` carries it as it is.
struct TLMargin {
    bool operator==(const TLMargin&) const = default;
    std::string description() const;

    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
};

inline constexpr TLMargin TLMarginZero;

constexpr bool TLMarginEqual(const TLMargin& a, const TLMargin& b) {
    return a == b;
}

/// Reports the first side that is negative or NaN to the assertion handler, and answers whether there was none.
bool TLAssertMarginIsNotNegative(const TLMargin& margin);

/// "{top, right, bottom, left}", with every significant digit.
std::string TLStringFromMargin(const TLMargin& margin);
/// The zero margin for a text of any other form.
TLMargin TLMarginFromString(std::string_view text);

void TLEncodeMargin(PNCoder& coder, std::string_view key, const TLMargin& margin);
/// The zero margin for a missing key.
TLMargin TLDecodeMargin(PNCoder& coder, std::string_view key);
