#pragma once

#include "platform/graphics/PNAttributedString.h"
#include "platform/toolkit/controls/PNCell.h"

class PNButton;

/// Measures and draws a `PNButton`: its bezel, and on that its image, title and chevron. A press shades the bezel,
/// or dims the contents where there is none. Buttons are flipped.
class PNButtonCell : public PNCell {
    PN_OBJECT(PNButtonCell, PNCell);

public:
    /// The title as it is drawn now: with the button's own attributes, or in the colour of its state.
    PNAttributedString attributedTitle() const;
    /// Zero without an image.
    virtual DWRect imageRectForBounds(const DWRect& bounds) const;
    virtual DWRect titleRectForBounds(const DWRect& bounds) const;

    DWSize cellSizeForBounds(const DWRect& bounds) const override;
    void drawWithFrame(DWContext& context, const DWRect& frame) const override;
    DWPath focusRingMaskForFrame(const DWRect& frame) const override;

protected:
    const PNButton& button() const;
    /// What templates and the title are drawn in, to stand out from the bezel.
    PNColor contentColor() const;

    virtual void drawBezelWithFrame(DWContext& context, const DWRect& frame) const;
    /// Everything but the bezel.
    virtual void drawInteriorWithFrame(DWContext& context, const DWRect& frame) const;
    /// `frame` is the answer of `titleRectForBounds`.
    virtual void drawTitle(DWContext& context, const PNAttributedString& title, const DWRect& frame) const;

private:
    struct Arrangement;

    Arrangement arrange(const DWRect& bounds) const;
    DWPath bezelPath(const DWRect& frame) const;
    /// Nothing for a button in the plain colour of controls.
    std::optional<PNColor> prominentColor() const;
    DWSize padding() const;
    DWSize imageSize() const;
    DWSize titleSize() const;
};
