/*
 * Draws a playhead over an expand button, at the place of the current value between two bindable
 * limits. The button holds the value within the limits and asks for a redraw on a change; its cell
 * turns the value into a position from 0 to 1 and draws there.
 */
#include "telbrin/strip/shared/TLStripExpandButton.h"

#include "platform/runtime/PNNumbers.h"

namespace {

// The playhead's left edge runs from 24 at position 0 through 43.5 at 0.5 to 63 at 1.
constexpr DWRect playheadAtStart{24, 6.5, 2, 17};
constexpr double playheadTravel = 39;
constexpr double playheadCornerRadius = 1;

} // namespace

TLStripExpandButton::TLStripExpandButton(const DWRect& frame, std::shared_ptr<PNButtonCell> cell) : Base(frame) {
    setCell(std::move(cell));
}

void TLStripExpandButton::declareKeys(PNKeys<Self>& keys) {
    keys.add(PNMinValueBinding, &Self::minValue, &Self::setMinValue);
    keys.add(PNMaxValueBinding, &Self::maxValue, &Self::setMaxValue);
    keys.add("currentValue", &Self::currentValue, &Self::setCurrentValue);
}

void TLStripExpandButton::setCurrentValue(double value) {
    // Not `PNClamp`, which ignores an unknown limit: without an end there is no place for the playhead.
    const double raised = value >= _minValue ? value : _minValue;
    // With limits 0 and 10, 12 is stored as 10 and -3 as 0. A NaN value fails the first comparison
    // and becomes the minimum.
    assignShown("currentValue", _currentValue, raised <= _maxValue ? raised : _maxValue);
}

double TLStripExpandButton::normalizedCurrentValue() const {
    // An empty range has no position, and NaN tells the cell to leave the playhead out.
    return _maxValue == _minValue ? PNNaN : (_currentValue - _minValue) / (_maxValue - _minValue);
}

void TLStripExpandButton::assignShown(std::string_view key, double& field, double value) {
    if (assignIfChanged(key, field, value))
        setNeedsDisplay();
}

void TLStripExpandButtonCell::drawInteriorWithFrame(DWContext& context, const DWRect& frame) const {
    // Has to pass before the unchecked cast of the button below.
    if (!assertControlClass())
        return;
    Base::drawInteriorWithFrame(context, frame);
    const double position = static_cast<const TLStripExpandButton&>(button()).normalizedCurrentValue();
    if (!std::isfinite(position))
        return;
    const DWRect playhead = playheadAtStart.offsetBy(playheadTravel * position, 0);
    context.fillPath(DWPath::roundedRect(playhead, playheadCornerRadius), PNColor::labelColor());
}
