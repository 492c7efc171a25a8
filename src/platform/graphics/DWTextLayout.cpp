/*
 * Breaks text into shaped lines once, in the constructor, and then measures and draws those stored
 * lines. Text is split into paragraphs, each paragraph is wrapped while more than one line is
 * still allowed, and the remainder is tightened or truncated to fit. The finished state is shared
 * as const between copies of a layout, so the other methods just read it.
 */
#include "platform/graphics/DWTextLayout.h"

#include "platform/graphics/private/QtGraphics.h"
#include "platform/graphics/private/ShapedLine.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr QChar ellipsis = u'…';
constexpr double tightestTracking = -0.04;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), std::ssize(text));
}

QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

/// How many code units of a paragraph go on its first line.
qsizetype firstLineLength(const QString& paragraph, const PNFont& font, double width, PNLineBreakMode mode) {
    // Measured with the same shaping that size() reports, so text stays unbroken in a width that
    // was measured for it.
    if (!std::isfinite(width) || ShapedLine(paragraph, font).width() <= width)
        return paragraph.size();
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(mode == PNLineBreakMode::CharWrapping ? QTextOption::WrapAnywhere
                                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, toQFont(font));
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The layout works without the horizontal scale: at a scale of 0.8, a width of 80 leaves room
    // for 100. Negative widths count as 0.
    line.setLineWidth(std::fmax(width, 0) / ShapedLine::horizontalScale(font));
    layout.endLayout();
    return line.textLength();
}

/// Where the characters start as a reader counts them, and where the last one ends.
std::vector<qsizetype> characterBoundaries(const QString& text) {
    // Holds one entry more than there are characters, just 0 for empty text. Cutting at these
    // offsets never splits a surrogate pair or a letter from its accent.
    std::vector<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() >= 0)
        boundaries.push_back(finder.position());
    return boundaries;
}

/// As much of `text` as fits beside an ellipsis.
ShapedLine truncatedLine(const QString& text, const PNFont& font, double width, PNLineBreakMode mode) {
    const std::vector<qsizetype> boundaries = characterBoundaries(text);
    const std::size_t count = boundaries.size() - 1;
    // Divides the kept characters between both sides of the ellipsis. Keeping 5 of "abcdef" in the
    // middle mode puts 2 at the end and gives "abc…ef".
    const auto keeping = [&](std::size_t kept) {
        const std::size_t atEnd = mode == PNLineBreakMode::TruncatingHead     ? kept
                                  : mode == PNLineBreakMode::TruncatingMiddle ? kept / 2
                                                                              : 0;
        const QString start = withoutTrailingSpace(text.left(boundaries[kept - atEnd]));
        return ShapedLine(start + ellipsis + text.mid(boundaries[count - atEnd]), font);
    };
    std::size_t fits = 0;
    // A binary search between a count taken to fit and one taken not to. It can settle on all
    // characters, when the ellipsis merely marks text that follows, or on 0, which leaves the
    // ellipsis alone even if that is too wide.
    for (std::size_t tooMany = count + 1; tooMany - fits > 1;) {
        const std::size_t middle = (fits + tooMany) / 2;
        (keeping(middle).width() <= width ? fits : tooMany) = middle;
    }
    return keeping(fits);
}

} // namespace

struct DWTextLayout::Lines {
    void addParagraph(QString paragraph, double width, bool isLast);
    void addFitted(const QString& text, double width, bool moreFollows);
    bool isFull() const {
        return attributes.maximumNumberOfLines > 0 && std::ssize(lines) >= attributes.maximumNumberOfLines;
    }
    // Never true without a limit, since the left side is at least 1.
    bool isAtLastLine() const { return std::ssize(lines) + 1 == attributes.maximumNumberOfLines; }
    double indent(const ShapedLine& line, double width) const;

    PNTextAttributes attributes;
    // Must stay below `attributes`, from which these defaults are read during initialization.
    double ascender = attributes.font.ascender();
    double lineHeight = attributes.font.lineHeight();
    std::vector<ShapedLine> lines = {};
    bool isTruncated = false;
};

void DWTextLayout::Lines::addParagraph(QString paragraph, double width, bool isLast) {
    // Relies on the order of the enumeration, where the two wrapping modes come first.
    const bool wraps = attributes.lineBreakMode <= PNLineBreakMode::CharWrapping;
    // The last allowed line is not wrapped: it receives the whole remainder, so that truncation
    // can see what does not fit.
    while (wraps && !isAtLastLine()) {
        const qsizetype length = firstLineLength(paragraph, attributes.font, width, attributes.lineBreakMode);
        // A length of 0 would take nothing off the paragraph and repeat forever. Empty paragraphs
        // end here too, as an empty line.
        if (length == 0 || length == paragraph.size()) {
            lines.emplace_back(paragraph, attributes.font);
            return;
        }
        lines.emplace_back(withoutTrailingSpace(paragraph.left(length)), attributes.font);
        // Removes the spaces at the break as well, so the next line starts with a word.
        paragraph.remove(0, length);
    }
    addFitted(paragraph, width, isAtLastLine() && !isLast);
}

void DWTextLayout::Lines::addFitted(const QString& text, double width, bool moreFollows) {
    const PNLineBreakMode mode = attributes.lineBreakMode;
    ShapedLine line(text, attributes.font);
    if (line.width() > width && attributes.allowsTightening)
        line = ShapedLine(text, attributes.font, tightestTracking);
    // Clipping leaves a line too wide and does not count as truncated. A line that fits still gets
    // an ellipsis when further paragraphs are cut off.
    if (mode != PNLineBreakMode::Clipping && (moreFollows || (line.width() > width && !text.isEmpty()))) {
        // This line is shaped without the tighter tracking. The wrapping modes truncate at the
        // tail.
        line = truncatedLine(text, attributes.font, width, moreFollows ? PNLineBreakMode::TruncatingTail : mode);
        isTruncated = true;
    }
    lines.push_back(std::move(line));
}

double DWTextLayout::Lines::indent(const ShapedLine& line, double width) const {
    if (attributes.alignment == PNTextAlignment::Center)
        return (width - line.width()) / 2;
    // Natural and justified text follow the direction of the line's own text.
    const bool isRightAligned = attributes.alignment == PNTextAlignment::Right ||
                                (attributes.alignment != PNTextAlignment::Left && line.text().isRightToLeft());
    return isRightAligned ? width - line.width() : 0;
}

DWTextLayout::DWTextLayout(std::string_view text, const PNTextAttributes& attributes, double width) {
    auto lines = std::make_shared<Lines>(Lines{attributes});
    // With '\r' removed, "\r\n" is a single break. Splitting empty text still yields one
    // paragraph, hence the one empty line.
    const QStringList paragraphs = toQString(text).remove('\r').replace(QChar::LineSeparator, '\n').split('\n');
    for (qsizetype index = 0; index < paragraphs.size() && !lines->isFull(); ++index)
        lines->addParagraph(paragraphs[index], std::isnan(width) ? PNInfinity : width, index + 1 == paragraphs.size());
    _lines = std::move(lines);
}

DWSize DWTextLayout::size() const {
    double width = 0;
    for (const ShapedLine& line : _lines->lines)
        width = std::max(width, line.width());
    return {std::ceil(width), _lines->lineHeight * static_cast<double>(_lines->lines.size())};
}

std::vector<std::string> DWTextLayout::lines() const {
    std::vector<std::string> texts;
    for (const ShapedLine& line : _lines->lines)
        texts.push_back(line.text().toStdString());
    return texts;
}

bool DWTextLayout::isTruncated() const {
    return _lines->isTruncated;
}

double DWTextLayout::firstBaselineFromTop() const {
    return _lines->ascender;
}

double DWTextLayout::lastBaselineFromBottom() const {
    // Independent of the number of lines, as each takes the same height.
    return _lines->lineHeight - _lines->ascender;
}

void DWTextLayout::draw(DWContext& context, const DWRect& rect) const {
    const PNTextAttributes& attributes = _lines->attributes;
    // Resolved at drawing time, so one layout serves both light and dark contexts.
    const QColor color = toQColor(attributes.color.resolved(context.colorScheme()));
    const double lineHeight = _lines->lineHeight;
    const double down = context.isFlipped() ? 1 : -1;
    // With an ascender of 12 and a line height of 16, baselines lie at 12 and 28 below the top,
    // which is minY when flipped and maxY otherwise.
    double baseline = (context.isFlipped() ? rect.minY() : rect.maxY()) + down * _lines->ascender;
    for (const ShapedLine& line : _lines->lines) {
        const DWRect start(rect.minX() + _lines->indent(line, rect.width()), baseline, line.width(), 1);
        // A baseline between two rows of pixels would blur the text.
        const DWPoint origin{start.minX(), context.pixelAlignedRect(start).minY()};
        // Grown by a line height on each side to take in the letters around the baseline.
        DWContextPainter::paint(context, start.insetBy(-lineHeight, -lineHeight), [&](QPainter& painter) {
            painter.save();
            painter.translate(origin.x, origin.y);
            // Glyphs are drawn with y pointing down, so they would stand on their heads where it
            // points up.
            painter.scale(1, down);
            // Zero fills, a positive width outlines, a negative one does both. A width of -3 at 20
            // points adds an outline of 0.6.
            if (attributes.strokeWidth <= 0)
                line.fill(painter, color);
            if (attributes.strokeWidth != 0)
                line.stroke(painter, color, std::abs(attributes.strokeWidth) / 100 * attributes.font.pointSize);
            painter.restore();
        });
        // Advances the unaligned baseline, so that pixel rounding does not add up from line to
        // line.
        baseline += down * lineHeight;
    }
}

// Counts bytes, not characters, and stops before the first newline: "Zé\nx" gives 3 when there is
// room.
std::size_t DWTextLayout::suggestLineBreak(std::string_view text, const PNFont& font, double width) {
    const QString paragraph = toQString(text.substr(0, text.find('\n')));
    const qsizetype length = firstLineLength(paragraph, font, width, PNLineBreakMode::WordWrapping);
    // Broken UTF-8 grows when it is decoded.
    return std::min<std::size_t>(paragraph.left(length).toUtf8().size(), text.size());
}
