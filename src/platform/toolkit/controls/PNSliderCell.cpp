#include "platform/toolkit/controls/PNSliderCell.h"

#include "platform/toolkit/controls/PNSlider.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

namespace {

/// Room around the knob for its outline.
constexpr double rim = 1;

} // namespace

const PNSlider& PNSliderCell::slider() const {
    return static_cast<const PNSlider&>(*controlView());
}

/// With the rim. It differs from the bar's thickness by an even number, so that both lie on whole pixels.
double PNSliderCell::knobDiameter() const {
    return slider().controlSize() == PNControlSize::Small ? 14 : 18;
}

DWSize PNSliderCell::cellSizeForBounds(const DWRect&) const {
    return slider().isVertical() ? DWSize{knobDiameter(), PNViewNoInstrinsicMetric}
                                 : DWSize{PNViewNoInstrinsicMetric, knobDiameter()};
}

DWRect PNSliderCell::knobRect() const {
    const DWRect bounds = slider().bounds();
    const double diameter = knobDiameter();
    const double fraction = slider().isMirrored() ? 1 - slider().normalizedValue() : slider().normalizedValue();
    DWRect knob = ControlStyle::centered({diameter, diameter}, bounds.center());
    if (slider().isVertical())
        knob.origin.y = bounds.minY() + fraction * (bounds.height() - diameter);
    else
        knob.origin.x = bounds.minX() + fraction * (bounds.width() - diameter);
    return slider().centerScanRect(knob);
}

DWRect PNSliderCell::barRect() const {
    constexpr double thickness = 4;
    const DWRect room = slider().bounds().insetBy(rim, rim);
    const DWSize size = slider().isVertical() ? DWSize{thickness, room.height()} : DWSize{room.width(), thickness};
    return slider().centerScanRect(ControlStyle::centered(size, room.center()));
}

DWPath PNSliderCell::focusRingMaskForFrame(const DWRect&) const {
    return DWPath::roundedRect(knobRect().insetBy(rim, rim), knobDiameter());
}

void PNSliderCell::drawWithFrame(DWContext& context, const DWRect&) const {
    {
        const auto saved = context.saveState();
        context.setAlpha(slider().isEnabled() ? 1 : 0.5);
        drawBarInside(context, barRect());
    }
    drawKnob(context, knobRect());
}

void PNSliderCell::drawBarInside(DWContext& context, const DWRect& barRect) const {
    const DWPoint knob = knobRect().center();
    DWRect filled = barRect;
    if (slider().isVertical())
        filled.size.height = knob.y - barRect.minY();
    else if (slider().isMirrored())
        filled = {knob.x, barRect.minY(), barRect.maxX() - knob.x, barRect.height()};
    else
        filled.size.width = knob.x - barRect.minX();

    // Over a picture the controls keep out of colour.
    const bool isNeutral =
        !slider().isEnabled() || slider().effectiveAppearance().name() == PNAppearanceNameVibrantDark;
    context.fillPath(DWPath::roundedRect(barRect, 2), ControlStyle::trackColor);
    context.fillPath(DWPath::roundedRect(filled, 2),
                     isNeutral ? PNColor::secondaryLabelColor() : PNColor::accentColor());
}

void PNSliderCell::drawKnob(DWContext& context, const DWRect& knobRect) const {
    // Opaque also when disabled, or the bar would show through.
    constexpr auto disabled = PNColor::semantic(PNColor::colorWithWhite(0.95), PNColor::colorWithWhite(0.5));
    context.fillPath(DWPath::oval(knobRect), PNColor::colorWithWhite(0, slider().isEnabled() ? 0.24 : 0.12));
    context.fillPath(DWPath::oval(knobRect.insetBy(rim, rim)), slider().isEnabled() ? PNColor::whiteColor() : disabled);
}
