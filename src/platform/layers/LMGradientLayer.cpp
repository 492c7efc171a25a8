/*
 * Paints a linear gradient over the layer's bounds from values that are reachable by key. Drawing
 * reads them through `presented`, so a running animation shows in the picture.
 */
#include "platform/layers/LMGradientLayer.h"

void LMGradientLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("colors", &Self::colors, &Self::setColors);
    keys.add("locations", &Self::locations, &Self::setLocations);
    keys.add("startPoint", &Self::startPoint, &Self::setStartPoint);
    keys.add("endPoint", &Self::endPoint, &Self::setEndPoint);
}

void LMGradientLayer::drawInContext(DWContext& context) {
    const DWRect rect = bounds();
    // With bounds at (10, 20) of size 100 by 50, the unit point (0.5, 1) lands on (60, 70).
    const DWAffineTransform fromUnit{rect.width(), 0, 0, rect.height(), rect.minX(), rect.minY()};
    context.fillPath(DWPath::roundedRect(rect, presented("cornerRadius", cornerRadius())),
                     DWGradient{presented("colors", _colors), presented("locations", _locations)},
                     fromUnit.apply(presented("startPoint", _startPoint)),
                     fromUnit.apply(presented("endPoint", _endPoint)));
}

// `propertyDidChange` redraws for these keys, so whatever `drawInContext` newly reads through
// `presented` belongs here too.
std::vector<std::string_view> LMGradientLayer::drawnKeys() const {
    return {"colors", "locations", "startPoint", "endPoint", "cornerRadius"};
}
