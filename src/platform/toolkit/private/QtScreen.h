#pragma once

#include "platform/toolkit/PNScreen.h"

#include <QPointF>
#include <QRect>

class QScreen;

/// Always the same object for the same screen.
std::shared_ptr<PNScreen> screenFromQt(QScreen* screen);
/// Null for a screen that is off screen, or has been unplugged.
QScreen* screenToQt(const PNScreen& screen);

// Between screen coordinates and Qt's global ones, whose y points down.
DWPoint pointFromQt(QPointF point);
DWRect rectFromQt(const QRect& rect);
QRect rectToQt(const DWRect& rect);
