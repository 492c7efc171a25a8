#pragma once

#include "platform/layers/LMLayer.h"

/// Shows what lies behind it, blurred, under its background colour, which should be translucent. The corner radius
/// and the mask image cut the blur, the background and the sublayers alike.
class LMBackdropLayer : public LMLayer {
    PN_OBJECT(LMBackdropLayer, LMLayer);

public:
    /// In points. 0 leaves what is behind as it is.
    double blurRadius() const { return _blurRadius; }
    void setBlurRadius(double radius) { assignAnimated("blurRadius", _blurRadius, radius); }
    /// Stretched over the bounds, with its cap insets.
    const std::shared_ptr<PNImage>& maskImage() const { return _maskImage; }
    void setMaskImage(std::shared_ptr<PNImage> image);

private:
    static void declareKeys(PNKeys<Self>& keys);

    double _blurRadius = 20;
    std::shared_ptr<PNImage> _maskImage;
};
