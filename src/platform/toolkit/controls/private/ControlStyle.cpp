/*
 * Draws the panels, arrows and images that controls share, and scales sizes to fit; it keeps no
 * state between calls.
 */
#include "platform/toolkit/controls/private/ControlStyle.h"

#include "platform/graphics/PNImage.h"

#include <algorithm>

void ControlStyle::drawPanel(DWContext& context, const DWPath& outline) {
    constexpr auto ground = PNColor::semantic(PNColor::colorWithWhite(0.98), {0.17, 0.17, 0.18});
    constexpr auto edge = PNColor::semantic(PNColor::colorWithWhite(0.74), {0.33, 0.33, 0.35});
    context.fillPath(outline, ground);
    context.strokePath(outline, edge);
}

void ControlStyle::drawChevron(DWContext& context, DWPoint center, PNRectEdge pointingTo, const PNColor& color) {
    const bool isSideways = pointingTo == PNRectEdge::MinX || pointingTo == PNRectEdge::MaxX;
    // The sign of `reach` puts the tip on the side pointed to. For `MaxX` the path runs from
    // (-1.75, -3.5) through the tip at (1.75, 0) to (-1.75, 3.5), relative to the centre.
    const double reach = (pointingTo == PNRectEdge::MinX || pointingTo == PNRectEdge::MinY) ? -1.75 : 1.75;
    const DWPoint forward = isSideways ? DWPoint{reach, 0} : DWPoint{0, reach};
    const DWPoint across = isSideways ? DWPoint{0, 3.5} : DWPoint{3.5, 0};
    DWPath path;
    path.moveTo(center - forward - across).lineTo(center + forward).lineTo(center - forward + across);
    context.strokePath(path, color, 1.5, DWLineCap::Round);
}

void ControlStyle::drawImage(DWContext& context, const PNImage& image, const DWRect& rect,
                             const PNColor& templateColor) {
    if (image.isTemplate())
        image.drawInRect(context, rect, templateColor);
    else
        image.drawInRect(context, rect);
}

DWSize ControlStyle::fit(DWSize size, DWSize room, double maximumScale) {
    // Also keeps the divisions below from meeting a zero width or height.
    if (size.isEmpty() || room.isEmpty())
        return {};
    // A size of 80 by 20 in a room of 40 by 20 gets the scale 0.5 and becomes 40 by 10.
    const double scale = std::min({maximumScale, room.width / size.width, room.height / size.height});
    return {size.width * scale, size.height * scale};
}
