#include "platform/toolkit/controls/PNProgressIndicator.h"

#include "platform/graphics/PNImage.h"
#include "platform/layers/LMAnimation.h"
#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

#include <numbers>

namespace {

using std::numbers::pi;
constexpr double barThickness = 6;

double wheelLineWidth(const DWRect& square) {
    return std::fmax(2, std::round(square.width() / 11));
}

double wheelRadius(const DWRect& square) {
    return (square.width() - wheelLineWidth(square)) / 2 - 0.5;
}

void drawWheelArc(DWContext& context, const DWRect& square) {
    DWPath arc;
    arc.moveTo(square.center() + DWPoint{0, wheelRadius(square)});
    arc.addArc(square.center(), wheelRadius(square), pi / 2, -pi / 6, true);
    context.strokePath(arc, PNColor::labelColor(), wheelLineWidth(square), DWLineCap::Round);
}

std::shared_ptr<LMLayer> makeMovingLayer(const DWRect& frame, const char* key, PNValue from, PNValue to,
                                         double duration) {
    auto animation = PNMake<LMBasicAnimation>(key);
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(duration);
    animation->setRepeatCount(PNInfinity);

    auto layer = PNMake<LMLayer>();
    layer->setAnimatesImplicitly(false);
    layer->setFrame(frame);
    layer->addAnimation(std::move(animation), key);
    return layer;
}

std::shared_ptr<LMLayer> makeTurningArc(const DWRect& square) {
    auto arc = makeMovingLayer(square, "transform.rotation", 0.0, -2 * pi, 1);
    arc->setContents(PNImage::imageWithSize(square.size, false, drawWheelArc));
    return arc;
}

/// The stripe enters the bar at one end and leaves it at the other.
std::shared_ptr<LMLayer> makeTravellingStripe(const DWRect& bar) {
    const DWSize size{bar.width() / 3, bar.height()};
    const DWPoint start{-size.width / 2, size.height / 2};
    auto stripe = makeMovingLayer(ControlStyle::centered(size, start), "position", start,
                                  start + DWPoint{bar.width() + size.width, 0}, 1.4);
    stripe->setBackgroundColor(PNColor::accentColor());
    stripe->setCornerRadius(size.height / 2);

    auto clip = PNMake<LMLayer>();
    clip->setAnimatesImplicitly(false);
    clip->setFrame(bar);
    clip->setCornerRadius(size.height / 2);
    clip->setMasksToBounds(true);
    clip->addSublayer(std::move(stripe));
    return clip;
}

} // namespace

PNProgressIndicator::PNProgressIndicator(const DWRect& frame) : PNPassiveControl(frame) {
    setAccessibilityRole(PNAccessibilityRole::ProgressIndicator);
}

void PNProgressIndicator::declareKeys(PNKeys<Self>& keys) {
    keys.add(PNValueBinding, &Self::doubleValue, &Self::setDoubleValue).exposedAsBinding();
}

void PNProgressIndicator::setStyle(PNProgressIndicatorStyle style) {
    assignContent(_style, style);
    setContentHuggingPriority(isWheel() ? 750 : 250, PNLayoutOrientation::Horizontal);
}

void PNProgressIndicator::setDoubleValue(double value) {
    if (!assignIfChanged(PNValueBinding, _value, PNClamp(value, 0, 1)))
        return;
    setNeedsDisplay();
    PNAccessibilityPostNotification(*this, PNAccessibilityNotification::ValueChanged);
}

PNValue PNProgressIndicator::accessibilityValue() const {
    return isWheel() ? PNValue() : PNValue(_value);
}

DWSize PNProgressIndicator::intrinsicContentSize() const {
    const double side = controlSize() == PNControlSize::Small ? 16 : 32;
    return isWheel() ? DWSize{side, side} : DWSize{PNViewNoInstrinsicMetric, barThickness};
}

DWRect PNProgressIndicator::trackRect() const {
    const DWSize size =
        isWheel() ? ControlStyle::fit(intrinsicContentSize(), bounds().size) : DWSize{bounds().width(), barThickness};
    return centerScanRect(ControlStyle::centered(size, bounds().center()));
}

void PNProgressIndicator::drawRect(DWContext& context, const DWRect&) {
    const DWRect track = trackRect();
    if (isWheel()) {
        const double diameter = 2 * wheelRadius(track);
        context.strokePath(DWPath::oval(ControlStyle::centered({diameter, diameter}, track.center())),
                           ControlStyle::trackColor, wheelLineWidth(track));
        return;
    }
    context.fillPath(DWPath::roundedRect(track, barThickness), ControlStyle::trackColor);
    if (_value == 0)
        return;
    DWRect filled{track.origin, {std::fmax(barThickness, _value * track.width()), track.height()}};
    if (userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft)
        filled = ControlStyle::mirrored(filled, track);
    context.fillPath(DWPath::roundedRect(filled, barThickness), PNColor::accentColor());
}

void PNProgressIndicator::updateLayer() {
    Base::updateLayer();
    updateMovingPart();
}

void PNProgressIndicator::updateMovingPart() {
    const bool isMoving = _animating && (isWheel() || _value == 0) && window() && !isHiddenOrHasHiddenAncestor();
    const DWRect track = isMoving ? trackRect() : DWRect();
    if (std::exchange(_movingPartTrack, track) == track)
        return;
    if (_movingPart)
        std::exchange(_movingPart, nullptr)->removeFromSuperlayer();
    if (track.isEmpty())
        return;
    _movingPart = isWheel() ? makeTurningArc(track) : makeTravellingStripe(track);
    layer()->addSublayer(_movingPart);
}
