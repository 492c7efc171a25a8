#pragma once

#include "platform/toolkit/controls/PNButton.h"

/// A button that can take the keyboard focus by itself, in a window where nothing else has it. Main thread.
class TLButton : public PNButton {
    PN_OBJECT(TLButton, PNButton);

public:
    using PNButton::PNButton;

    bool isInitialFirstResponder() const { return _isInitialFirstResponder; }
    void setInitialFirstResponder(bool isInitial) { _isInitialFirstResponder = isInitial; }

    void setEnabled(bool enabled) override;

protected:
    void viewDidMoveToWindow() override;

private:
    void makeSelfFirstResponderIfPossible();

    bool _isInitialFirstResponder = false;
};
