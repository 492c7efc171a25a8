#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/graphics/PNColor.h"
#include "platform/graphics/PNFont.h"
#include "platform/runtime/PNNumbers.h"

#include <memory>
#include <string_view>
#include <vector>

class DWContext;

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
};

/// UTF-8 text, shaped and broken into lines for a width. Immutable and cheap to copy. Main thread.
///
/// Its measures are whole points, and text fits a width that was measured for it. Empty text has one empty line.
class DWTextLayout {
public:
    DWTextLayout(std::string_view text, const PNTextAttributes& attributes, double width = PNInfinity);

    /// The widest line by the height of all lines.
    DWSize size() const;
    /// The lines as they are shown, ellipses included.
    std::vector<std::string> lines() const;
    bool isTruncated() const;
    double firstBaselineFromTop() const;
    double lastBaselineFromBottom() const;

    /// Draws upright from the top of `rect`, aligning each line in its width. Does not clip.
    void draw(DWContext& context, const DWRect& rect) const;

    /// How many bytes of `text` go on a first line of that width, breaking between words where it can.
    static std::size_t suggestLineBreak(std::string_view text, const PNFont& font, double width);

private:
    struct Lines;
    std::shared_ptr<const Lines> _lines;
};
