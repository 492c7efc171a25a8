#include "telbrin/utilities/TLMargin.h"

#include "platform/runtime/PNCoder.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"

namespace {

/// Takes a decimal number, which may have a sign and an exponent, and then `terminator` from the front of `text`.
std::optional<double> takeField(std::string_view& text, std::string_view terminator) {
    std::string_view field = text.substr(0, text.find_first_not_of("+-.0123456789e"));
    text.remove_prefix(field.size());
    if (!text.starts_with(terminator) || field.ends_with('.') || field.starts_with("+-") || field.starts_with("++"))
        return std::nullopt;
    text.remove_prefix(terminator.size());
    field.remove_prefix(field.starts_with('+') ? 1 : 0);
    return PNParseDouble(field);
}

} // namespace

std::string TLMargin::description() const {
    return TLStringFromMargin(*this);
}

std::string TLStringFromMargin(const TLMargin& margin) {
    return PNFormat("{%.17g, %.17g, %.17g, %.17g}", margin.top, margin.right, margin.bottom, margin.left);
}

TLMargin TLMarginFromString(std::string_view text) {
    if (!text.starts_with('{'))
        return TLMarginZero;
    text.remove_prefix(1);
    const auto top = takeField(text, ", ");
    const auto right = takeField(text, ", ");
    const auto bottom = takeField(text, ", ");
    const auto left = takeField(text, "}");
    return top && right && bottom && left && text.empty() ? TLMargin{*top, *right, *bottom, *left} : TLMarginZero;
}

void TLEncodeMargin(PNCoder& coder, std::string_view key, const TLMargin& margin) {
    coder.encode(key, TLStringFromMargin(margin));
}

TLMargin TLDecodeMargin(PNCoder& coder, std::string_view key) {
    return TLMarginFromString(coder.decode<std::string>(key));
}

bool TLAssertMarginIsNotNegative(const TLMargin& margin) {
    return PNParameterAssert(margin.top >= 0, "marginTop >= 0.0f") &&
           PNParameterAssert(margin.right >= 0, "marginRight >= 0.0f") &&
           PNParameterAssert(margin.bottom >= 0, "marginBottom >= 0.0f") &&
           PNParameterAssert(margin.left >= 0, "marginLeft >= 0.0f");
}
