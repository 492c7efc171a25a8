#pragma once

#include "platform/toolkit/controls/PNSlider.h"

/// The timeline slider: a thin bar that is lighter where it has been played and solid where it has been loaded, and
/// a narrow knob.
///
/// Key: "loadedTimeRanges". Main thread.
class TLScrubber final : public PNSlider {
    PN_OBJECT(TLScrubber, PNSlider);

public:
    TLScrubber();

    /// Start, length, start, length... as fractions of the duration. Without any, the whole bar is solid.
    const std::vector<double>& loadedTimeRanges() const { return _loadedTimeRanges; }
    void setLoadedTimeRanges(std::vector<double> ranges);

    DWSize intrinsicContentSize() const override { return {PNViewNoInstrinsicMetric, 15}; }
    /// The knob is a point taller than the row, above and below.
    PNEdgeInsets alignmentRectInsets() const override { return {1, 0, 1, 0}; }
    /// The time, spelled out.
    std::string accessibilityValueDescription() const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::vector<double> _loadedTimeRanges;
};

/// Draws a `TLScrubber`.
class TLScrubberCell final : public PNSliderCell {
    PN_OBJECT(TLScrubberCell, PNSliderCell);

public:
    DWRect knobRect() const override;
    DWRect barRect() const override;
    DWPath focusRingMaskForFrame(const DWRect& frame) const override;

protected:
    void drawBarInside(DWContext& context, const DWRect& barRect) const override;
    void drawKnob(DWContext& context, const DWRect& knobRect) const override;
};
