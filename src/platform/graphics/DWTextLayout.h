#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/graphics/PNAttributedString.h"
#include "platform/runtime/PNNumbers.h"

#include <memory>
#include <string_view>
#include <vector>

class DWContext;

/// UTF-8 text, shaped and broken into lines for a width. Immutable and cheap to copy. Main thread.
///
/// Its measures are whole points, and text fits a width that was measured for it. Empty text has one empty line.
class DWTextLayout {
public:
    DWTextLayout(std::string_view text, const PNTextAttributes& attributes, double width = PNInfinity);
    explicit DWTextLayout(const PNAttributedString& text, double width = PNInfinity)
        : DWTextLayout(text.string, text.attributes, width) {}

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
