#pragma once

#include "platform/toolkit/controls/PNButton.h"

/// An option's button whose attributed title has two lines of small text.
class TLKeyrailMediaSelectionOptionTwoLineButton : public PNButton {
    PN_OBJECT(TLKeyrailMediaSelectionOptionTwoLineButton, PNButton);

public:
    TLKeyrailMediaSelectionOptionTwoLineButton();

    /// The title for such a button, broken after a colon if both lines then fit, else between words. Nothing for a
    /// title that is too short to break.
    static std::optional<PNAttributedString> brokenTitle(const std::string& title);
};

class TLKeyrailMediaSelectionOptionTwoLineButtonCell : public PNButtonCell {
    PN_OBJECT(TLKeyrailMediaSelectionOptionTwoLineButtonCell, PNButtonCell);

public:
    DWSize cellSizeForBounds(const DWRect& bounds) const override;
    DWRect titleRectForBounds(const DWRect& bounds) const override;
};
