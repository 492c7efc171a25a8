/*
 * Converts the platform's pixel buffers, colours, paths and fonts into their Qt counterparts. Each
 * function builds a new Qt object from its argument and keeps nothing between calls.
 */
#include "platform/graphics/private/QtGraphics.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/private/QtApplication.h"

#include <QPainterPath>

#include <cmath>

QImage toQImage(const DWPixelBuffer& pixels) {
    // The image uses the buffer's memory without copying it, so the buffer must outlive the image.
    return {pixels.data, pixels.width, pixels.height, pixels.bytesPerRow, QImage::Format_ARGB32_Premultiplied};
}

QColor toQColor(const PNColor& color) {
    const auto byte = [](double value) { return static_cast<int>(std::lround(PNClamp(value, 0, 1) * 255)); };
    // Not premultiplied. A semantic colour gives its light value unless it was resolved before.
    return {byte(color.red()), byte(color.green()), byte(color.blue()), byte(color.alpha())};
}

QPainterPath toQPainterPath(const DWPath& path) {
    using Kind = DWPath::Element::Kind;
    QPainterPath result;
    // Qt's default is the odd-even rule, under which overlapping parts would cut holes in each
    // other.
    result.setFillRule(Qt::WindingFill);
    for (const auto& [kind, point, control1, control2] : path.elements()) {
        if (kind == Kind::Move)
            result.moveTo(point.x, point.y);
        else if (kind == Kind::Line)
            result.lineTo(point.x, point.y);
        else if (kind == Kind::Curve)
            result.cubicTo(control1.x, control1.y, control2.x, control2.y, point.x, point.y);
        else
            result.closeSubpath();
    }
    return result;
}

QFont toQFont(const PNFont& font) {
    ensureQtApplication();
    QFont result;
    // The controls are spaced for Inter. The desktop's font stands in where it is not installed.
    QStringList families{"Inter", result.family()};
    if (!font.familyName.empty())
        families.prepend(QString::fromStdString(font.familyName));
    result.setFamilies(families);
    // Qt takes whole, positive pixel sizes only, so 12.5 becomes 13 and 0.2 becomes 1. `metric` in
    // PNFont.cpp corrects for the difference.
    result.setPixelSize(static_cast<int>(std::lround(PNClamp(font.pointSize, 1, 1000))));
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    // Kerning could move digits closer together in some pairs and undo their equal widths.
    result.setKerning(!font.hasMonospacedDigits);
    // Unhinted text measures the same at every scale; and a layer's pixels may end up over any ground.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return result;
}
