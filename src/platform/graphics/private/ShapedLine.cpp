/*
 * Shapes one line of text with Qt at the nearest whole font size, then draws it stretched to the
 * exact size. The constructor lays out the text, takes the glyph runs out of the layout and
 * adjusts their positions for even digits and raised colons. Positions, `_width` and `_ascent`
 * stay in the whole-sized font's units; the two scales are applied only in `width`, `fill` and
 * `stroke`. Those three therefore have to use the same scales, or the measured and drawn text
 * would part.
 */
#include "platform/graphics/private/ShapedLine.h"

#include "platform/graphics/private/QtGraphics.h"

#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double compactWidth = 0.94;

// Index 0 is the glyph for a missing character. Left in, it would make each unknown character of a
// text count as a digit.
QList<quint32> digitGlyphs(const QRawFont& font) {
    QList<quint32> glyphs = font.glyphIndexesForString("0123456789");
    glyphs.removeAll(0);
    return glyphs;
}

} // namespace

// For a size of 13.4 that Qt gives as 13, this is 13.4 / 13, about 1.031, and for a compact font
// 0.94 of that, about 0.969.
double ShapedLine::horizontalScale(const PNFont& font) {
    return font.pointSize / toQFont(font).pixelSize() * (font.isCompact ? compactWidth : 1);
}

ShapedLine::ShapedLine(const QString& text, const PNFont& font, double tracking) : _text(text) {
    QFont wholeSized = toQFont(font);
    // The spacing is in the whole-sized font's units, since `_scaleX` stretches it later along
    // with the glyphs.
    if (tracking != 0)
        wholeSized.setLetterSpacing(QFont::AbsoluteSpacing, tracking * wholeSized.pixelSize());
    _scaleX = horizontalScale(font);
    // Compactness narrows the glyphs only; their height follows the point size alone.
    _scaleY = font.pointSize / wholeSized.pixelSize();

    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    QTextLayout layout(text, wholeSized);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A line set by its count of characters needs no width to fit into, so the whole text lands on
    // this one line.
    line.setNumColumns(static_cast<int>(text.size()));
    layout.endLayout();
    _runs = line.glyphRuns();
    _width = line.horizontalAdvance();
    _ascent = line.ascent();

    if (font.hasMonospacedDigits)
        spaceDigitsEvenly();
    if (font.hasRaisedColons)
        raiseColons();
}

// Qt cannot switch a font's features on, so this and the next do by hand what they would do.
void ShapedLine::spaceDigitsEvenly() {
    struct Padding {
        double x;
        double width;
    };
    std::vector<Padding> paddings;
    // All paddings are gathered before anything moves, because a digit in one run also shifts the
    // glyphs of the runs to its right.
    for (const QGlyphRun& run : _runs) {
        const QList<quint32> digits = digitGlyphs(run.rawFont());
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(digits, QRawFont::UseDesignMetrics);
        double widest = 0;
        for (const QPointF& advance : advances)
            widest = std::max(widest, advance.x());
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype index = 0; index < glyphs.size(); ++index)
            if (const qsizetype digit = digits.indexOf(glyphs[index]); digit >= 0)
                paddings.push_back({run.positions().at(index).x(), widest - advances[digit].x()});
    }

    for (QGlyphRun& run : _runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) {
            // The place before any shift. The paddings hold such places too, so a digit finds its
            // own by exact equality and takes half of it.
            const double x = position.x();
            for (const Padding& padding : paddings)
                position.rx() += padding.x < x ? padding.width : padding.x == x ? padding.width / 2 : 0;
        }
        run.setPositions(positions);
    }
    for (const Padding& padding : paddings)
        _width += padding.width;
}

// Lifts a colon only if it stands directly between two digits of the same run, as in "9:41"; the
// loop bounds leave out the first and last glyph, which lack a neighbour. With a cap height of 10
// and an x-height of 7 it rises by 1.5, from the middle of the small letters to that of the
// capitals. Up is negative, as y points down.
void ShapedLine::raiseColons() {
    for (QGlyphRun& run : _runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> digits = digitGlyphs(font);
        const quint32 colon = font.glyphIndexesForString(":").value(0);
        const QList<quint32> glyphs = run.glyphIndexes();
        QList<QPointF> positions = run.positions();
        for (qsizetype index = 1; index + 1 < glyphs.size(); ++index)
            if (glyphs[index] == colon && digits.contains(glyphs[index - 1]) && digits.contains(glyphs[index + 1]))
                positions[index].ry() -= (font.capHeight() - font.xHeight()) / 2;
        run.setPositions(positions);
    }
}

void ShapedLine::fill(QPainter& painter, const QColor& color) const {
    painter.save();
    painter.scale(_scaleX, _scaleY);
    painter.setPen(color);
    // Positions count from the top of the line, so taking the ascent off puts the baseline at y 0.
    // The painter is already scaled, hence the unscaled ascent.
    for (const QGlyphRun& run : _runs)
        painter.drawGlyphRun({0, -_ascent}, run);
    painter.restore();
}

void ShapedLine::stroke(QPainter& painter, const QColor& color, double lineWidth) const {
    QPainterPath outline;
    for (const QGlyphRun& run : _runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype index = 0; index < glyphs.size(); ++index)
            outline.addPath(run.rawFont().pathForGlyph(glyphs[index]).translated(run.positions().at(index)));
    }
    // The outline is scaled rather than the painter, which keeps `lineWidth` in points and equally
    // thick in both directions.
    painter.strokePath(QTransform::fromScale(_scaleX, _scaleY).map(outline.translated(0, -_ascent)),
                       QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
