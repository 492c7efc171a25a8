/*
 * Tries to take the focus both on entering a window and on a change of the enabled state, as
 * either may come last.
 */
#include "telbrin/controls/widgets/TLButton.h"

#include "platform/toolkit/PNWindow.h"

void TLButton::setEnabled(bool enabled) {
    Base::setEnabled(enabled);
    makeSelfFirstResponderIfPossible();
}

void TLButton::viewDidMoveToWindow() {
    Base::viewDidMoveToWindow();
    makeSelfFirstResponderIfPossible();
}

void TLButton::makeSelfFirstResponderIfPossible() {
    // A window that is its own first responder has no focused view, so focus is not taken from
    // another control.
    if (isEnabled() && _isInitialFirstResponder && window() && window()->firstResponder() == window())
        window()->makeFirstResponder(this);
}
