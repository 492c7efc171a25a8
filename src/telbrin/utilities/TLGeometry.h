#pragma once

#include "platform/graphics/DWGeometry.h"

/// Moves a rectangle into `bounds`. One that is too large keeps to their left and top edges.
DWRect TLConstrainRectInsideRectWithoutResizing(DWRect rect, const DWRect& bounds);

/// Whether width : height could be `ratio` if each were off by less than its tolerance.
bool TLRectHasAspectRatio(const DWRect& rect, double ratio, double widthTolerance, double heightTolerance);

/// 1 when `a` is the wider shape, -1 when `b` is, 0 when they are the same within the tolerance.
int TLCompareSizeAspectRatios(DWSize a, DWSize b, DWSize tolerance);

/// -1 when `a` is nearer to `reference` than `b`, 1 when it is farther, else 0.
int TLComparePointDistances(DWPoint reference, DWPoint a, DWPoint b);
