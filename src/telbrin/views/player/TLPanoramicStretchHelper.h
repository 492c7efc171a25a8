#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/layers/LMMeshTransform.h"
#include "platform/runtime/PNObject.h"

class LMLayer;

/// Makes a layer's picture fill bounds of another shape by stretching its sides more than its middle, which keeps
/// its natural proportions. The helper follows the layer's bounds, and does not own the layer. Main thread.
class TLPanoramicStretchHelper final : public PNObject {
    PN_OBJECT(TLPanoramicStretchHelper, PNObject);

public:
    explicit TLPanoramicStretchHelper(std::weak_ptr<LMLayer> layer) : _layer(std::move(layer)) {}

    static LMMeshTransform meshTransformForSourceAspectRatio(double source, double destination);

    bool usesPanoramicStretch() const { return _usesPanoramicStretch; }
    /// The change is animated where one of the layer's bounds would be.
    void setUsesPanoramicStretch(bool uses, DWSize naturalSizeForPanoramicStretch);

protected:
    void didConstruct() override;

private:
    /// None when the stretch is off, or would change almost nothing.
    std::optional<LMMeshTransform> meshTransformIfEffective(DWSize boundsSize) const;
    void updatePanoramicStretch();

    std::weak_ptr<LMLayer> _layer;
    bool _usesPanoramicStretch = false;
    DWSize _naturalSize;
    PNObservation _boundsObservation;
};
