#include "telbrin/utilities/TLGeometry.h"

namespace {

int compare(double a, double b) {
    return (a > b) - (a < b);
}

double narrowestRatio(DWSize size, DWSize tolerance) {
    return (size.width - tolerance.width) / (size.height + tolerance.height);
}

double widestRatio(DWSize size, DWSize tolerance) {
    return (size.width + tolerance.width) / (size.height - tolerance.height);
}

double squaredLength(DWPoint offset) {
    return offset.x * offset.x + offset.y * offset.y;
}

} // namespace

DWRect TLConstrainRectInsideRectWithoutResizing(DWRect rect, const DWRect& bounds) {
    if (rect.maxX() > bounds.maxX())
        rect.origin.x = bounds.maxX() - rect.width();
    if (rect.minX() < bounds.minX())
        rect.origin.x = bounds.minX();
    if (rect.minY() < bounds.minY())
        rect.origin.y = bounds.minY();
    if (rect.maxY() > bounds.maxY())
        rect.origin.y = bounds.maxY() - rect.height();
    return rect;
}

bool TLRectHasAspectRatio(const DWRect& rect, double ratio, double widthTolerance, double heightTolerance) {
    const DWSize tolerance{widthTolerance, heightTolerance};
    return narrowestRatio(rect.size, tolerance) < ratio && ratio < widestRatio(rect.size, tolerance);
}

int TLCompareSizeAspectRatios(DWSize a, DWSize b, DWSize tolerance) {
    if (tolerance != DWSize{} && widestRatio(b, tolerance) >= narrowestRatio(a, tolerance) &&
        widestRatio(a, tolerance) >= narrowestRatio(b, tolerance))
        return 0;
    return compare(a.width * b.height, a.height * b.width);
}

int TLComparePointDistances(DWPoint reference, DWPoint a, DWPoint b) {
    return compare(squaredLength(a - reference), squaredLength(b - reference));
}
