/*
 * Breaks an option title into two centred lines of small text, then measures the result to size
 * and centre it in the button's cell.
 */
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionOptionTwoLineButton.h"

#include "platform/graphics/DWTextLayout.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"

namespace {

constexpr double longLineWidth = 216;
/// For a title that fits a long line in the small font.
constexpr double shortLineWidth = 136;
constexpr double sidePadding = 8;

/// A space at the break would push its line off centre.
std::string brokenAt(const std::string& title, std::size_t index) {
    std::string first = title.substr(0, index);
    std::string second = title.substr(index);
    // For a part that is all spaces the search gives npos, and npos + 1 is 0, so the whole part
    // goes.
    first.erase(first.find_last_not_of(' ') + 1);
    second.erase(0, second.find_first_not_of(' '));
    return first + "\n" + second;
}

} // namespace

TLKeyrailMediaSelectionOptionTwoLineButton::TLKeyrailMediaSelectionOptionTwoLineButton() {
    setCell(PNMake<TLKeyrailMediaSelectionOptionTwoLineButtonCell>());
}

std::optional<PNAttributedString> TLKeyrailMediaSelectionOptionTwoLineButton::brokenTitle(const std::string& title) {
    const PNTextAttributes attributes{.font = PNFont::systemFontOfSize(PNFont::smallSystemFontSize),
                                      .alignment = PNTextAlignment::Center,
                                      .maximumNumberOfLines = 2};
    // A colon at the very end leaves nothing for a second line. "English: Forced" has its colon at
    // 7 and is cut at 8, into "English:" and "Forced".
    if (const std::size_t colon = title.find(':'); colon != std::string::npos && colon + 1 < title.size()) {
        const PNAttributedString text{brokenAt(title, colon + 1), attributes};
        if (DWTextLayout(text).size().width < longLineWidth)
            return text;
    }
    // An index at the end means that the whole title fits the width. The shorter width then gets
    // its turn.
    for (const double width : {longLineWidth, shortLineWidth})
        if (const std::size_t index = DWTextLayout::suggestLineBreak(title, attributes.font, width);
            index < title.size())
            return PNAttributedString{brokenAt(title, index), attributes};
    return std::nullopt;
}

DWSize TLKeyrailMediaSelectionOptionTwoLineButtonCell::cellSizeForBounds(const DWRect& bounds) const {
    return {titleRectForBounds(bounds).width() + 2 * sidePadding, PNKeyrailWindow::height};
}

// Text 100 wide in bounds of 160 starts 30 from the left edge. The vertical offset comes from the
// window's height, not from the bounds, and is rounded down.
DWRect TLKeyrailMediaSelectionOptionTwoLineButtonCell::titleRectForBounds(const DWRect& bounds) const {
    const DWSize size = DWTextLayout(attributedTitle(), longLineWidth).size();
    return {
        {bounds.minX() + (bounds.width() - size.width) / 2, std::floor((PNKeyrailWindow::height - size.height) / 2)},
        size};
}
