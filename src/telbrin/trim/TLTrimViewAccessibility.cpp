/*
 * Presents the trim view to a screen reader as three sliders, one for each part. Children, focus
 * and hit testing all get their elements from `indicatorAccessibilityElementForPart()`, and these
 * call back into the functions below for their place and name.
 */
#include "telbrin/trim/TLTrimIndicatorAccessibilityElement.h"
#include "telbrin/trim/TLTrimView.h"
#include "telbrin/trim/TLTrimViewGeometry.h"
#include "telbrin/utilities/TLBundle.h"

PNAccessibility::Elements TLTrimView::accessibilityChildren() {
    // The order matters: `accessibilityHitTest()` takes the first element that contains the point,
    // so the playhead must stay last.
    return {indicatorAccessibilityElementForPart(TLTrimViewPart::SelectionStart),
            indicatorAccessibilityElementForPart(TLTrimViewPart::SelectionEnd),
            indicatorAccessibilityElementForPart(TLTrimViewPart::CurrentValue)};
}

std::shared_ptr<PNAccessibility> TLTrimView::accessibilityFocusedUIElement() {
    const TLTrimViewPart part = TLTrimViewFocusedPart(*this);
    return part == TLTrimViewPart::None ? nullptr : indicatorAccessibilityElementForPart(part);
}

// Where parts overlap, a handle comes before the playhead.
std::shared_ptr<PNAccessibility> TLTrimView::accessibilityHitTest(DWPoint point) {
    for (const auto& element : accessibilityChildren())
        if (element->accessibilityFrame().contains(point))
            return element;
    return nullptr;
}

std::shared_ptr<PNAccessibility> TLTrimView::indicatorAccessibilityElementForPart(TLTrimViewPart part) {
    // Makes a new element on each call and passes the view weakly, so an element kept elsewhere
    // does not keep the view alive.
    return PNMake<TLTrimIndicatorAccessibilityElement>(PNWeak(this), part);
}

DWRect TLTrimViewRectForPart(const TLTrimView& view, TLTrimViewPart part) {
    constexpr double width = 12;
    TLTrimViewGeometry geometry = view.geometry();
    // Changes a copy, so the zoom on screen is untouched. With the whole range displayed, 5 in a
    // range of 0 to 10 lies in the middle of the clip, and its rectangle reaches 6 points to
    // either side.
    geometry.displayedMinValue = view.minValue();
    geometry.displayedMaxValue = view.maxValue();
    const double x = geometry.xForValue(TLTrimViewValueForPart(view, part));
    const DWRect clip = geometry.clipFrame();
    // No part gives NaN, and an empty range divides by zero; both end as an empty rectangle.
    return std::isfinite(x) ? DWRect(x - width / 2, clip.minY(), width, clip.height()) : DWRect();
}

std::string TLTrimViewDescriptionForPart(const TLTrimView&, TLTrimViewPart part) {
    switch (part) {
    case TLTrimViewPart::SelectionStart: return TLLocalizedString("timeline selection start time");
    case TLTrimViewPart::SelectionEnd: return TLLocalizedString("timeline selection end time");
    case TLTrimViewPart::CurrentValue: return TLLocalizedString("timeline current time");
    default: return {};
    }
}
