#pragma once

#include "platform/graphics/PNFont.h"

#include <QFont>
#include <QGlyphRun>

class QPainter;

/// One line of text as placed glyphs. The origin is the left end of its baseline, y points down, and units are points.
class ShapedLine {
public:
    /// `tracking` is added between letters, as a fraction of the font's size.
    ShapedLine(const QString& text, const PNFont& font, double tracking = 0);

    /// How much wider than Qt's whole-sized font this one is drawn.
    static double horizontalScale(const PNFont& font);

    const QString& text() const { return _text; }
    double width() const { return _width * _scaleX; }

    void fill(QPainter& painter, const QColor& color) const;
    void stroke(QPainter& painter, const QColor& color, double lineWidth) const;

private:
    void spaceDigitsEvenly();
    void raiseColons();

    QString _text;
    QList<QGlyphRun> _runs;
    double _width = 0;
    double _ascent = 0;
    double _scaleX = 1;
    double _scaleY = 1;
};
