/*
 * Backs a view with an `LMBackdropLayer` whose blur and tint follow the blending mode. A mode
 * change waits for the display pass, while the mask goes straight to the layer, which is its only
 * store.
 */
#include "platform/toolkit/PNVisualEffectView.h"

#include "platform/graphics/PNImage.h"
#include "platform/layers/LMBackdropLayer.h"

namespace {

constexpr double blurRadius = 20;
/// Dense enough for white text to keep a contrast of 4.5 over a white picture.
constexpr PNColor blurTint =
    PNColor::semantic(PNColor::colorWithWhite(0.96, 0.75), PNColor::colorWithWhite(0.09, 0.68));
constexpr PNColor plainTint =
    PNColor::semantic(PNColor::colorWithWhite(0.96, 0.96), PNColor::colorWithWhite(0.15, 0.94));

} // namespace

void PNVisualEffectView::declareKeys(PNKeys<Self>& keys) {
    keys.add("maskImage", &Self::maskImage, &Self::setMaskImage);
}

void PNVisualEffectView::setBlendingMode(PNVisualEffectBlendingMode mode) {
    _blendingMode = mode;
    // `runDisplayPass` calls `updateLayer` only on a marked view, so without this the layer would
    // keep the old blur and tint.
    setNeedsDisplay();
}

std::shared_ptr<PNImage> PNVisualEffectView::maskImage() const {
    return backdrop().maskImage();
}

void PNVisualEffectView::setMaskImage(std::shared_ptr<PNImage> image) {
    auto change = changing("maskImage");
    backdrop().setMaskImage(std::move(image));
}

std::shared_ptr<LMLayer> PNVisualEffectView::makeBackingLayer() {
    return PNMake<LMBackdropLayer>();
}

void PNVisualEffectView::updateLayer() {
    const bool blurs = _blendingMode == PNVisualEffectBlendingMode::WithinWindow;
    backdrop().setBlurRadius(blurs ? blurRadius : 0);
    backdrop().setBackgroundColor(blurs ? blurTint : plainTint);
}

// The reference cast throws `std::bad_cast` if `setLayer` has put in a layer of another type.
LMBackdropLayer& PNVisualEffectView::backdrop() const {
    return dynamic_cast<LMBackdropLayer&>(*layer());
}
