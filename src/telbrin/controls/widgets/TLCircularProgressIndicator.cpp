/*
 * Draws the ring in three layers: a full disc in the track colour, a sector over it for the
 * progress, and a hole cleared out of the middle. The order matters, since the clearing is what
 * turns both discs into a ring. A setter asks for a new drawing only when its number has changed.
 */
#include "telbrin/controls/widgets/TLCircularProgressIndicator.h"

#include "platform/graphics/DWContext.h"
#include "telbrin/utilities/TLLogging.h"

#include <numbers>

namespace {

/// Opaque, so that the ring reads the same whatever the picture behind it.
constexpr PNColor trackColor(30 / 255.0, 30 / 255.0, 30 / 255.0);
constexpr PNColor progressColor(140 / 255.0, 140 / 255.0, 140 / 255.0);

} // namespace

void TLCircularProgressIndicator::declareKeys(PNKeys<Self>& keys) {
    keys.add("minValue", &Self::minValue, &Self::setMinValue);
    keys.add("maxValue", &Self::maxValue, &Self::setMaxValue);
    keys.add("value", &Self::value, &Self::setValue);
}

TLCircularProgressIndicator::~TLCircularProgressIndicator() {
    TLAuditedLogProem(this);
}

void TLCircularProgressIndicator::setNumber(std::string_view key, double& field, double value) {
    if (assignIfChanged(key, field, value))
        setNeedsDisplay();
}

void TLCircularProgressIndicator::drawRect(DWContext& context, const DWRect&) {
    using std::numbers::pi;
    constexpr double ringWidth = 3;
    const DWRect disc = bounds().insetBy(2, 2);
    context.fillPath(DWPath::oval(disc), trackColor);

    // With an empty range and an equal value this is 0 / 0, and NaN fails the test below, so only
    // the track shows.
    const double fraction = (_value - _minValue) / (_maxValue - _minValue);
    if (fraction > 0 && _minValue <= _value && _value <= _maxValue) {
        DWPath sector;
        // The angle runs down from the top: 25 in a range of 0 to 100 goes from pi / 2 to 0, a
        // quarter turn clockwise.
        sector.moveTo(disc.center()).addArc(disc.center(), disc.width() / 2, pi / 2, pi / 2 - 2 * pi * fraction, true);
        context.setBlendMode(DWBlendMode::Copy);
        context.fillPath(fraction >= 1 ? DWPath::oval(disc) : sector, progressColor);
    }

    context.setBlendMode(DWBlendMode::Clear);
    context.fillPath(DWPath::oval(disc.insetBy(ringWidth, ringWidth)), PNColor::blackColor());
}
