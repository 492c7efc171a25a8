#pragma once

#include "platform/graphics/PNColor.h"
#include "platform/graphics/PNFont.h"

enum class PNTextAlignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

enum class PNLineBreakMode {
    WordWrapping = 0,
    CharWrapping = 1,
    Clipping = 2,
    TruncatingHead = 3,
    TruncatingTail = 4,
    TruncatingMiddle = 5,
};

struct PNTextAttributes {
    bool operator==(const PNTextAttributes&) const = default;

    PNFont font = {};
    PNColor color = PNColor::labelColor();
    PNTextAlignment alignment = PNTextAlignment::Natural;
    PNLineBreakMode lineBreakMode = PNLineBreakMode::WordWrapping;
    /// 0 for no limit. Where text is left over, the last line ends in an ellipsis.
    int maximumNumberOfLines = 0;
    /// Letters may move a little closer before a line is truncated.
    bool allowsTightening = false;
    /// Outlines the letters, by this percentage of the font's size. A negative width fills them as well.
    double strokeWidth = 0;
};

/// UTF-8 text and the one style in which all of it is set. `DWTextLayout` measures and draws it.
struct PNAttributedString {
    bool operator==(const PNAttributedString&) const = default;

    std::string string;
    PNTextAttributes attributes = {};
};
