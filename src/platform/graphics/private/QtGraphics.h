#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/graphics/PNFont.h"

#include <QImage>
#include <QPainter>

#include <functional>

// Between our graphics and Qt's.

/// Shares the pixels.
QImage toQImage(const DWPixelBuffer& pixels);
QColor toQColor(const PNColor& color);
QPainterPath toQPainterPath(const DWPath& path);

inline QRectF toQRectF(const DWRect& rect) {
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

/// The font at the nearest whole size, which is all that Qt offers. Main thread.
QFont toQFont(const PNFont& font);

/// The way to a context's painter.
class DWContextPainter {
public:
    /// Has `draw` paint something that lies inside `bounds`, and before that once more for its shadow, if there is one.
    static void paint(DWContext& context, const DWRect& bounds, const std::function<void(QPainter&)>& draw);
};
