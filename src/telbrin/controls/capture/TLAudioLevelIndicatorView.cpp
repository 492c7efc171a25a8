/*
 * Draws a mirrored level meter on demand: setting a changed value asks for a redraw, and drawing
 * derives the bars from the current bounds and that value.
 */
#include "telbrin/controls/capture/TLAudioLevelIndicatorView.h"

#include "platform/graphics/DWContext.h"

#include <cmath>

namespace {

constexpr double barWidth = 2;
constexpr double barPitch = 3;
constexpr double firstBarOffset = 1;

} // namespace

void TLAudioLevelIndicatorView::declareKeys(PNKeys<Self>& keys) {
    keys.add("doubleValue", &Self::doubleValue, &Self::setDoubleValue);
}

void TLAudioLevelIndicatorView::setDoubleValue(double value) {
    if (assignIfChanged("doubleValue", _doubleValue, value))
        setNeedsDisplay();
}

void TLAudioLevelIndicatorView::drawRect(DWContext& context, const DWRect&) {
    const double halfWidth = bounds().width() / 2 - 1;
    // With an infinite width the loop below would never end.
    if (!std::isfinite(halfWidth))
        return;
    // Bars that began in the middle of a pixel would run into each other.
    const double center = std::floor(bounds().midX() * context.scale()) / context.scale();
    const double litWidth = halfWidth * std::fmax(std::fmin(_doubleValue, 1), 0);

    // In a view 62 wide, halfWidth is 30 and offsets run 1, 4, up to 25, nine bars a side; at 0.5
    // litWidth is 15, which lights the five from 1 to 13.
    for (double offset = firstBarOffset; offset < halfWidth - barWidth; offset += barPitch) {
        const PNColor color = litWidth > offset ? PNColor::secondaryLabelColor() : PNColor::separatorColor();
        for (const double x : {center + offset, center - offset - barWidth})
            context.fillRect({x, 0, barWidth, bounds().height()}, color);
    }
}
