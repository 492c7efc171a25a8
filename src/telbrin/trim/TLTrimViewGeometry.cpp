/*
 * Converts between times and x positions and works out where the parts lie, from the bounds,
 * values and displayed range it holds. The clip between the handles is the basis: its left edge
 * stands for the displayed minimum and its right edge for the maximum. Frames, popover place and
 * hit testing all build on that mapping.
 */
#include "telbrin/trim/TLTrimViewGeometry.h"

#include <cmath>

namespace {

constexpr double borderWidth = 2;
constexpr double playheadWidth = 3;

} // namespace

bool TLTrimViewGeometry::isValid() const {
    // An empty displayed range divides by zero in `xForValue()`, which gives NaN or infinity.
    return std::isfinite(startX()) && std::isfinite(endX()) && std::isfinite(xForValue(currentValue));
}

DWRect TLTrimViewGeometry::clipFrame() const {
    const DWRect frame = bounds.insetBy(handleWidth(), borderWidth);
    // A view narrower than its two handles would get a negative width, so the size stops at zero.
    return {frame.origin, {std::fmax(frame.width(), 0), std::fmax(frame.height(), 0)}};
}

double TLTrimViewGeometry::xForValue(double value) const {
    const DWRect clip = clipFrame();
    // With 10 to 20 displayed in a clip from x = 20, 200 wide, 15 lies at 20 + 0.5 * 200 = 120.
    // `valueForX()` leads from 120 back to 15.
    return clip.minX() + (value - displayedMinValue) / (displayedMaxValue - displayedMinValue) * clip.width();
}

double TLTrimViewGeometry::valueForX(double x) const {
    const DWRect clip = clipFrame();
    return displayedMinValue + (displayedMaxValue - displayedMinValue) * (x - clip.minX()) / clip.width();
}

DWRect TLTrimViewGeometry::selectionFrame() const {
    // The handles lie outside the selected span, hence one width to the left and two in all. An
    // end before the start counts as an empty span.
    return {startX() - handleWidth(), bounds.minY(), std::fmax(endX() - startX(), 0) + 2 * handleWidth(),
            bounds.height()};
}

DWRect TLTrimViewGeometry::frameOfPart(TLTrimViewPart part) const {
    const DWRect clip = clipFrame();
    switch (part) {
    case TLTrimViewPart::SelectionStart:
        return {startX() - handleWidth(), bounds.minY(), handleWidth(), bounds.height()};
    case TLTrimViewPart::SelectionEnd: return {endX(), bounds.minY(), handleWidth(), bounds.height()};
    case TLTrimViewPart::CurrentValue:
        return {xForValue(currentValue) - playheadWidth / 2, clip.minY(), playheadWidth, clip.height()};
    default: return {};
    }
}

DWRect TLTrimViewGeometry::popoverPositioningRect(double value) const {
    const DWRect clip = clipFrame();
    const double x = xForValue(value);
    // Without a finite position the popover points at the clip's left edge. Otherwise x = 42.7
    // becomes 42, and the rectangle runs from 37 to 47.
    return {(std::isfinite(x) ? std::floor(x) : clip.minX()) - 5, clip.minY() - 4, 10, clip.height() + 8};
}

TLTrimViewGeometry::Hit TLTrimViewGeometry::hitTest(DWPoint point) const {
    // A finger may miss a handle by its width. Where it could mean either, it gets the start.
    const double slack = style == TLTrimViewStyle::Keyrail ? handleWidth() : 0;
    if (selectionFrame().insetBy(-slack, 0).contains(point)) {
        // Passes on how far the edge is from the press: an edge at 100 pressed at 95 gives 5.
        if (point.x <= startX() + slack)
            return {TLTrimViewPart::SelectionStart, startX() - point.x, false};
        if (point.x >= endX() - slack)
            return {TLTrimViewPart::SelectionEnd, endX() - point.x, false};
    }
    if (!isValid() || !clipFrame().contains(point))
        return {};
    // Off the handles, a press before the selection means the start, one after it the end, and one
    // within it the playhead. With edges at 100 and 200, 150 picks the playhead.
    if (point.x <= startX())
        return {TLTrimViewPart::SelectionStart};
    return {point.x >= endX() ? TLTrimViewPart::SelectionEnd : TLTrimViewPart::CurrentValue};
}
