/*
 * Answers for one part of a trim view by asking that view afresh on each call. Nothing but the
 * weak link and the part is stored, so no value here can go stale. Once the view has gone, the
 * answers are empty text, an empty rectangle, zero, false or null.
 */
#include "telbrin/trim/TLTrimIndicatorAccessibilityElement.h"

#include "telbrin/trim/TLTrimView.h"

// Elements are made anew on request, so two are the same when their view and part match, whatever
// their addresses.
bool TLTrimIndicatorAccessibilityElement::isEqual(const PNObject& other) const {
    const auto* element = dynamic_cast<const Self*>(&other);
    return element && element->trimView() == trimView() && element->_part == _part;
}

std::string TLTrimIndicatorAccessibilityElement::accessibilityLabel() const {
    const auto view = trimView();
    return view ? TLTrimViewDescriptionForPart(*view, _part) : std::string();
}

DWRect TLTrimIndicatorAccessibilityElement::accessibilityFrame() const {
    const auto view = trimView();
    return view ? view->convertRectToScreen(TLTrimViewRectForPart(*view, _part)) : DWRect();
}

bool TLTrimIndicatorAccessibilityElement::isAccessibilityFocused() const {
    const auto view = trimView();
    // The view takes the keyboard for all its parts, so being first responder is not enough: this
    // part must also be the focused one.
    return view && view->isFirstResponder() && TLTrimViewFocusedPart(*view) == _part;
}

std::shared_ptr<PNAccessibility> TLTrimIndicatorAccessibilityElement::accessibilityParent() const {
    return trimView();
}

PNValue TLTrimIndicatorAccessibilityElement::accessibilityValue() const {
    const auto view = trimView();
    return view ? TLTrimViewValueForPart(*view, _part) : 0;
}

PNValue TLTrimIndicatorAccessibilityElement::accessibilityMinValue() const {
    const auto view = trimView();
    return view ? view->minValue() : 0;
}

PNValue TLTrimIndicatorAccessibilityElement::accessibilityMaxValue() const {
    const auto view = trimView();
    return view ? view->maxValue() : 0;
}

void TLTrimIndicatorAccessibilityElement::setAccessibilityValue(const PNValue& value) {
    if (const auto view = trimView(); view && value.isNumber())
        TLTrimViewSetValueForPartWithValidation(*view, _part, value.as<double>());
}

bool TLTrimIndicatorAccessibilityElement::nudge(int direction) {
    const auto view = trimView();
    if (view)
        TLTrimViewNudgePartInDirection(*view, _part, direction);
    // Tells whether the view still exists, not whether the part moved.
    return view != nullptr;
}
