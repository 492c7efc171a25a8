/*
 * Draws a flat playback slider: a thin bar split at the knob into a played and a remaining part,
 * with the loaded stretches marked inside the latter. The control holds the loaded ranges and
 * redraws when they change, and its cell does the geometry and the drawing. Bar, knob and focus
 * ring all derive from the slider's bounds, so they stay aligned.
 */
#include "telbrin/controls/widgets/TLScrubber.h"

#include "platform/graphics/DWContext.h"
#include "platform/runtime/PNFormatter.h"
#include "telbrin/controls/widgets/TLVibrantColors.h"

#include <cmath>

namespace {

constexpr double barHeight = 3;
constexpr DWSize knobSize{5, 17};

// The ranges are pairs of start and length, as fractions of the width: {0.25, 0.5} in a rect 200
// wide fills 100 points from 50 on. A last number without a partner is ignored, and whatever
// reaches past the rect is cut off.
void drawLoadedRanges(DWContext& context, const DWRect& rect, const std::vector<double>& ranges, const PNColor& color) {
    context.clearRect(rect);
    for (std::size_t index = 0; index + 1 < ranges.size(); index += 2) {
        const DWRect loaded(rect.minX() + std::round(ranges[index] * rect.width()), rect.minY(),
                            std::round(ranges[index + 1] * rect.width()), rect.height());
        context.fillRect(loaded.intersection(rect), color, DWBlendMode::Copy);
    }
}

} // namespace

void TLScrubber::declareKeys(PNKeys<Self>& keys) {
    keys.add("loadedTimeRanges", &Self::loadedTimeRanges, &Self::setLoadedTimeRanges);
}

TLScrubber::TLScrubber() {
    setCell(PNMake<TLScrubberCell>());
}

void TLScrubber::setLoadedTimeRanges(std::vector<double> ranges) {
    if (assignIfChanged("loadedTimeRanges", _loadedTimeRanges, std::move(ranges)))
        setNeedsDisplay();
}

std::string TLScrubber::accessibilityValueDescription() const {
    return PNMake<PNDateComponentsFormatter>()->stringFromTimeInterval(doubleValue());
}

DWRect TLScrubberCell::barRect() const {
    const DWRect bounds = slider().bounds();
    return slider().centerScanRect({0, (bounds.height() - barHeight) / 2, bounds.width(), barHeight});
}

DWRect TLScrubberCell::knobRect() const {
    const DWRect bounds = slider().bounds();
    // The knob travels the width less its own, so it stays inside at both ends: in 105 points, a
    // value of 0.5 puts its left edge at 50.
    const DWPoint origin{slider().normalizedValue() * (bounds.width() - knobSize.width),
                         (bounds.height() - knobSize.height) / 2};
    return slider().centerScanRect({origin, knobSize});
}

DWPath TLScrubberCell::focusRingMaskForFrame(const DWRect&) const {
    return DWPath::roundedRect(knobRect().insetBy(1, 1), 1);
}

void TLScrubberCell::drawBarInside(DWContext& context, const DWRect& bar) const {
    const TLVibrantColors colors = TLVibrantColors::current();
    const DWPath outline = DWPath::roundedRect(bar, barHeight / 2);
    // Rounded to a whole coordinate, so that the two clips meet without a blurred seam.
    const double split = std::round(knobRect().midX());
    {
        // The state is restored at the end of this block. Otherwise the next clip would intersect
        // this one and leave nothing to draw in.
        const auto saved = context.saveState();
        context.clipToRect({bar.minX(), bar.minY(), split - bar.minX(), bar.height()});
        context.fillPath(outline, colors.played);
    }
    const auto saved = context.saveState();
    context.clipToRect({split, bar.minY(), bar.maxX() - split, bar.height()});
    context.fillPath(outline, colors.remaining);

    const auto* scrubber = dynamic_cast<const TLScrubber*>(controlView());
    // The second clip still holds here, so the clearing and the ranges touch only the part after
    // the knob. The inset leaves the bar's edge as an outline around the stretches that are not
    // loaded. With no ranges the bar stays solid.
    if (scrubber && !scrubber->loadedTimeRanges().empty())
        drawLoadedRanges(context, bar.insetBy(1, 1), scrubber->loadedTimeRanges(), colors.remaining);
}

void TLScrubberCell::drawKnob(DWContext& context, const DWRect& knob) const {
    const TLVibrantColors colors = TLVibrantColors::current();
    // An outline that adds no light: it parts the knob from the bar.
    if (!colors.hasIncreasedContrast)
        context.clearRect(knob);
    context.fillPath(DWPath::roundedRect(knob.insetBy(1, 1), 1), colors.knob);
}
