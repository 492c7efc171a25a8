#pragma once

#include "platform/graphics/DWContext.h"

class PNImage;

/// The colours, measures and marks that the controls share.
struct ControlStyle {
    static constexpr double stripControlHeight = 30;
    static constexpr double disabledAlpha = 0.35;
    static constexpr DWSize chevronSize = {5, 8};
    static constexpr double panelCornerRadius = 7;

    /// The part of a bar that is still empty.
    static constexpr PNColor trackColor =
        PNColor::semantic(PNColor::colorWithWhite(0, 0.14), PNColor::colorWithWhite(1, 0.22));
    /// Sets a white shape off against a light ground.
    static constexpr PNColor outlineColor =
        PNColor::semantic(PNColor::colorWithWhite(0, 0.22), PNColor::colorWithWhite(1, 0.06));

    /// The ground of a menu or a popover. The outline's middle lies on the path.
    static void drawPanel(DWContext& context, const DWPath& outline);
    static void drawChevron(DWContext& context, DWPoint center, PNRectEdge pointingTo, const PNColor& color);
    /// A template takes the colour; another image only follows the context's alpha.
    static void drawImage(DWContext& context, const PNImage& image, const DWRect& rect, const PNColor& templateColor);

    /// The size of the same shape that fills `room` in one direction, enlarged by at most `maximumScale`.
    static DWSize fit(DWSize size, DWSize room, double maximumScale = 1);
    static DWRect centered(DWSize size, DWPoint center) {
        return {center - DWPoint{size.width / 2, size.height / 2}, size};
    }
    /// Where a part of `bounds` goes in a right-to-left interface.
    static DWRect mirrored(const DWRect& rect, const DWRect& bounds) {
        return {{bounds.minX() + bounds.maxX() - rect.maxX(), rect.minY()}, rect.size};
    }
};
