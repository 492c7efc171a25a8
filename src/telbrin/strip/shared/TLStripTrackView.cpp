/*
 * Lays out a row of equal slots inside a one point border. Layout of the view's layer first
 * matches the number of slots to the width and then shapes the border, which depends on that
 * number. The background layer fills the whole outline. The container above it holds the slots and
 * is masked to the inside, so the background shows at the rim and in the gaps. What a slot
 * displays is left to the subclass.
 */
#include "telbrin/strip/shared/TLStripTrackView.h"

#include "platform/layers/LMShapeLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNNumbers.h"

namespace {

constexpr double borderWidth = 1;
constexpr double gap = 1;
constexpr double cornerRadius = 3.5;
constexpr PNColor emptySlotColor = PNColor::colorWithWhite(49.0 / 255);
/// More than any screen is wide; it keeps an absurd width from exhausting memory.
constexpr double mostSlots = 16384;

DWPath outline(const DWRect& rect, double rightCornerRadius) {
    if (rect.isEmpty())
        return {};
    if (rightCornerRadius == 0)
        return DWPath::rect(rect);
    return DWPath()
        .moveTo(rect.origin)
        .addArcToPoint({rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()}, rightCornerRadius)
        .addArcToPoint({rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}, rightCornerRadius)
        .lineTo({rect.minX(), rect.maxY()})
        .close();
}

} // namespace

void TLStripTrackView::didConstruct() {
    Base::didConstruct();
    _backgroundLayer = PNMake<LMShapeLayer>();
    _maskLayer = PNMake<LMShapeLayer>();
    _containerLayer = PNMake<LMLayer>();
    _containerLayer->setMask(_maskLayer);

    const auto layer = PNMake<LMLayer>();
    layer->setSublayers({_backgroundLayer, _containerLayer});
    layer->setDelegate(PNWeak(this));
    setLayer(layer);
}

void TLStripTrackView::setHasRoundedCorners(bool hasRoundedCorners) {
    if (std::exchange(_hasRoundedCorners, hasRoundedCorners) != hasRoundedCorners)
        layer()->setNeedsLayout();
}

// With slots 2 points wide, slot 3 starts at 1 + 3 * (2 + 1) = 10.
DWPoint TLStripTrackView::positionForPreviewLayerWithIndex(std::int64_t index) const {
    return {borderWidth + static_cast<double>(index) * (previewLayerSize().width + gap), borderWidth};
}

// The clamp comes before the cast, so a negative width gives 0. At 100 points, slots 2 wide give
// 100 / 3, thus 33.
std::int64_t TLStripTrackView::wholeSlotsInWidth(double width) const {
    return static_cast<std::int64_t>(PNClamp(width / (previewLayerSize().width + gap), 0, mostSlots));
}

// 33 slots 2 wide end at 99 and the border at 100, so only a width of exactly 101 answers true.
bool TLStripTrackView::leavesOnePointOver(std::int64_t slots, double width) const {
    return width == positionForPreviewLayerWithIndex(slots - 1).x + previewLayerSize().width + borderWidth + 1;
}

void TLStripTrackView::layoutSublayersOfLayer(LMLayer&) {
    const auto transaction = LMTransaction::withoutActions();
    updatePreviewLayerCount();
    layoutBorder();
}

// Slots come and go at the right end. A slot's place depends on its index and not on the view's
// width, so those that stay need no new frame. The content is filled anew only when the count has
// changed.
void TLStripTrackView::updatePreviewLayerCount() {
    const std::int64_t count = numberOfSlots();
    if (count == std::ssize(_previewLayers))
        return;
    while (std::ssize(_previewLayers) < count) {
        const auto slot = PNMake<LMLayer>();
        slot->setAnchorPoint({0, 0});
        slot->setFrame({positionForPreviewLayerWithIndex(std::ssize(_previewLayers)), previewLayerSize()});
        slot->setBackgroundColor(emptySlotColor);
        _containerLayer->addSublayer(slot);
        _previewLayers.push_back(slot);
    }
    while (std::ssize(_previewLayers) > count) {
        _previewLayers.back()->removeFromSuperlayer();
        _previewLayers.pop_back();
    }
    updatePreviewLayerContent();
}

void TLStripTrackView::layoutBorder() {
    DWRect rect = bounds();
    if (leavesOnePointOver(std::ssize(_previewLayers), rect.width()))
        rect.size.width -= 1;
    _backgroundLayer->setFrame(rect);
    _containerLayer->setFrame(rect);
    _maskLayer->setFrame(rect);
    _backgroundLayer->setPath(outline(rect, _hasRoundedCorners ? cornerRadius : 0));
    // The inner radius is smaller by the border's width, 2.5 against 3.5, which keeps the border
    // equally thick around the corners.
    _maskLayer->setPath(
        outline(rect.insetBy(borderWidth, borderWidth), _hasRoundedCorners ? cornerRadius - borderWidth : 0));
}
