/*
 * Moves the parts of a trim view by key and walks the keyboard focus among them. The focused part
 * is kept in the view; moveFocus() changes it, and updateFocusRingVisibility() then shows the one
 * ring that goes with it. A key that is not used here goes on to the base class.
 */
#include "platform/toolkit/PNApplication.h"
#include "telbrin/trim/TLTrimView.h"

#include <algorithm>
#include <array>

namespace {

/// As they lie on the timeline.
constexpr std::array tabOrder{TLTrimViewPart::SelectionStart, TLTrimViewPart::CurrentValue,
                              TLTrimViewPart::SelectionEnd};

} // namespace

TLTrimViewPart TLTrimViewFocusedPart(const TLTrimView& view) {
    return view.focusRingType() == PNFocusRingType::None ? TLTrimViewPart::None : view._focusedPart;
}

void TLTrimView::keyDown(const PNEvent& event) {
    const auto keepAlive = PNRetain(this);
    if (!PNApplication::shared().isFullKeyboardAccessEnabled() || !handleKey(event.keyCharacter()))
        Base::keyDown(event);
}

bool TLTrimView::handleKey(char32_t key) {
    switch (key) {
    case PNLeftArrowFunctionKey:
    case PNRightArrowFunctionKey:
        TLTrimViewNudgePartInDirection(*this, _focusedPart, key == PNLeftArrowFunctionKey ? -1 : 1);
        return true;
    case PNTabCharacter: return moveFocus(1);
    case PNBackTabCharacter: return moveFocus(-1);
    default: return false;
    }
}

// Past the last part the focus leaves the view, and the first part is ready for its return.
bool TLTrimView::moveFocus(int step) {
    // Signed, because a step back from the first part gives -1: (-1 + 3) % 3 is 2, the last part.
    // A step on from the last gives 3, which wraps to 0.
    const auto count = std::ssize(tabOrder);
    const auto next = std::find(tabOrder.begin(), tabOrder.end(), _focusedPart) - tabOrder.begin() + step;
    _focusedPart = tabOrder[static_cast<std::size_t>((next + count) % count)];
    updateFocusRingVisibility();

    // False sends the key on to the base class through keyDown(), although the focused part has
    // already changed.
    const bool staysInside = next >= 0 && next < count;
    if (staysInside)
        PNAccessibilityPostNotification(*indicatorAccessibilityElementForPart(_focusedPart),
                                        PNAccessibilityNotification::FocusChanged);
    else
        finishTracking(); // while it lasts, the controls that come next may be out of sight
    return staysInside;
}

void TLTrimView::updateFocusRingVisibility() {
    const bool showsRing = isFirstResponder() && PNApplication::shared().isFullKeyboardAccessEnabled();
    const TLTrimViewPart focused = TLTrimViewFocusedPart(*this);
    // The order of the rings in buildSubviews(), not that of tabOrder, since the index is shared.
    const std::array parts{TLTrimViewPart::SelectionStart, TLTrimViewPart::SelectionEnd, TLTrimViewPart::CurrentValue};
    for (std::size_t index = 0; index < parts.size(); ++index)
        _views.focusRings[index]->setHidden(!showsRing || focused != parts[index]);
    setNeedsLayout();
}
