#pragma once

#include "platform/toolkit/controls/PNButton.h"

/// A transport button of the Keyband scrubber. It has the look of the control strip wherever it is put. Main thread.
class TLPlayButtonLegacy : public PNButton {
    PN_OBJECT(TLPlayButtonLegacy, PNButton);

public:
    using PNButton::PNButton;

protected:
    void didConstruct() override {
        Base::didConstruct();
        keepStripAppearance();
    }

    void viewDidChangeEffectiveAppearance() override {
        Base::viewDidChangeEffectiveAppearance();
        keepStripAppearance();
    }

private:
    void keepStripAppearance() { setAppearance(PNAppearance::named(PNAppearanceNameDockrow)); }
};
