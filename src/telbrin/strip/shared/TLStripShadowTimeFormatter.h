#pragma once

#include "platform/media/assets/TLTimeFormatter.h"
#include "platform/toolkit/controls/PNTextField.h"

/// Writes a time with outlined letters, for the copy of a label that lies under it.
class TLStripShadowTimeFormatter : public TLTimeFormatter, public PNAttributedFormatting {
    PN_OBJECT(TLStripShadowTimeFormatter, TLTimeFormatter);

public:
    PNAttributedString attributedStringForObjectValue(const PNValue& value,
                                                      const PNTextAttributes& defaultAttributes) const override {
        PNAttributedString text{stringForObjectValue(value), defaultAttributes};
        text.attributes.strokeWidth = -10;
        return text;
    }

protected:
    TLStripShadowTimeFormatter() = default;
};
