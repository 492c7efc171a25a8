/*
 * Makes the backdrop's blur radius and mask image reachable by key, under the names that their
 * setters pass to `assignAnimated`.
 */
#include "platform/layers/LMBackdropLayer.h"

#include "platform/graphics/PNImage.h"

void LMBackdropLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("blurRadius", &Self::blurRadius, &Self::setBlurRadius);
    keys.add("maskImage", &Self::maskImage, &Self::setMaskImage);
}

void LMBackdropLayer::setMaskImage(std::shared_ptr<PNImage> image) {
    assignAnimated("maskImage", _maskImage, std::move(image));
}
