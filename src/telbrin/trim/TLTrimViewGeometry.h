#pragma once

#include "platform/graphics/DWGeometry.h"
#include "telbrin/trim/TLTrimViewTypes.h"

/// Where the parts of a trim view lie at one moment, in its coordinates and not aligned to pixels. While the view is
/// zoomed they may lie far outside it.
///
///     |<------------------- bounds ------------------->|
///        |<--------------- clip frame -------------->|
///        |  dimmed  [#|      |playhead      |#]  dimmed
///                     startX             endX
struct TLTrimViewGeometry {
    /// What a press takes hold of.
    struct Hit {
        TLTrimViewPart part = TLTrimViewPart::None;
        /// From the pointer to the place of the part's value. 0 when the part is to jump to the pointer.
        double offset = 0;
        bool jumps = true;
    };

    /// False while a value is missing or the range is empty.
    bool isValid() const;

    double handleWidth() const { return style == TLTrimViewStyle::Keyrail ? 17 : 13; }
    /// The part that shows the tracks. A handle at either end of the range lies beside it.
    DWRect clipFrame() const;
    double xForValue(double value) const;
    double valueForX(double x) const;

    double startX() const { return xForValue(selectionStart); }
    double endX() const { return xForValue(selectionEnd); }
    /// Both handles and what is between them.
    DWRect selectionFrame() const;
    DWRect frameOfPart(TLTrimViewPart part) const;
    DWRect popoverPositioningRect(double value) const;

    Hit hitTest(DWPoint point) const;

    DWRect bounds;
    TLTrimViewStyle style;
    double displayedMinValue;
    double displayedMaxValue;
    double selectionStart;
    double selectionEnd;
    double currentValue;
};
