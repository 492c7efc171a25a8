#pragma once

#include "platform/toolkit/controls/PNCell.h"

class PNSlider;

/// Measures and draws a `PNSlider`: a bar, and a knob on it.
///
/// Whatever knob a subclass has, the slider takes it to travel from one end of the bounds to the other, staying
/// inside them.
class PNSliderCell : public PNCell {
    PN_OBJECT(PNSliderCell, PNCell);

public:
    virtual DWRect knobRect() const;
    virtual DWRect barRect() const;

    DWSize cellSizeForBounds(const DWRect& bounds) const override;
    void drawWithFrame(DWContext& context, const DWRect& frame) const override;
    DWPath focusRingMaskForFrame(const DWRect& frame) const override;

protected:
    const PNSlider& slider() const;

    virtual void drawBarInside(DWContext& context, const DWRect& barRect) const;
    virtual void drawKnob(DWContext& context, const DWRect& knobRect) const;

private:
    double knobDiameter() const;
};
