/*
 * Answers questions about a font by turning it into a `QFont` and measuring that. Qt gets a whole
 * pixel size, so `metric` scales each measurement back to the exact point size.
 */
#include "platform/graphics/PNFont.h"

#include "platform/graphics/private/QtGraphics.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/private/QtApplication.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace {

double metric(const PNFont& font, qreal (QFontMetricsF::*measure)() const) {
    const QFont wholeSized = toQFont(font);
    // At 12.5 points the Qt font has 13 pixels, so its measure is multiplied by 12.5 / 13.
    return (QFontMetricsF(wholeSized).*measure)() * font.pointSize / wholeSized.pixelSize();
}

} // namespace

PNFont PNFont::systemFontOfSize(double size, PNFontWeight weight) {
    // Zero and negative sizes give the standard 13 points.
    return {.pointSize = size > 0 ? size : systemFontSize, .weight = weight};
}

bool PNFont::isAvailable() const {
    ensureQtApplication();
    return familyName.empty() || QFontDatabase::hasFamily(QString::fromStdString(familyName));
}

double PNFont::ascender() const {
    return std::round(metric(*this, &QFontMetricsF::ascent));
}

double PNFont::capHeight() const {
    return metric(*this, &QFontMetricsF::capHeight);
}

double PNFont::lineHeight() const {
    // The parts are rounded separately: 12.4 and 3.4 give 15, not 16, which keeps the baseline on
    // a whole point.
    return ascender() + std::round(metric(*this, &QFontMetricsF::descent));
}

std::string PNFont::description() const {
    return PNFormat("%@ %g pt, weight %d", familyName.empty() ? "system font" : familyName, pointSize, weight);
}
