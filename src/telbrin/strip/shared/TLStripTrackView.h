#pragma once

#include "platform/layers/LMLayer.h"
#include "platform/toolkit/PNView.h"

class LMShapeLayer;

/// The band behind a strip slider's knob: a row of narrow slots, one point apart, inside a black border. Each slot is
/// a *preview layer*, which a subclass fills with a slice of a thumbnail or a bar of a waveform. Main thread.
class TLStripTrackView : public PNView, public LMLayerDelegate {
    PN_OBJECT(TLStripTrackView, PNView);

public:
    /// Rounds the right end.
    bool hasRoundedCorners() const { return _hasRoundedCorners; }
    void setHasRoundedCorners(bool hasRoundedCorners);
    /// The playhead, from 0 to 1.
    double normalizedCurrentValue() const { return _normalizedCurrentValue; }
    virtual void setNormalizedCurrentValue(double value) { _normalizedCurrentValue = value; }

    /// From left to right. They follow the width when the view's layer is next laid out.
    const LMLayer::Layers& previewLayers() const { return _previewLayers; }
    virtual DWSize previewLayerSize() const = 0;
    /// The lower left corner of a slot. Any index will do.
    DWPoint positionForPreviewLayerWithIndex(std::int64_t index) const;
    virtual std::int64_t numberOfPreviewLayersForWidth(double width) const = 0;
    /// How many thumbnails or samples it takes to fill the view.
    virtual std::int64_t numberOfPreviewsNeeded() const = 0;

    void layoutSublayersOfLayer(LMLayer& layer) override;

protected:
    static constexpr DWSize thumbnailSlotSize{2, 22};
    static constexpr DWSize barSlotSize{1, 22};

    void didConstruct() override;

    /// How many slots the view has at its present width.
    virtual std::int64_t numberOfSlots() const = 0;
    /// Fills every preview layer anew.
    virtual void updatePreviewLayerContent() = 0;

    /// How many slots, each with its gap, go into `width`.
    std::int64_t wholeSlotsInWidth(double width) const;
    /// Whether that many slots and the border leave exactly one point of the width over. Such a view is drawn one
    /// point narrower; any other has one more slot, which the border cuts off.
    bool leavesOnePointOver(std::int64_t slots, double width) const;

private:
    void updatePreviewLayerCount();
    void layoutBorder();

    bool _hasRoundedCorners = false;
    double _normalizedCurrentValue = 0;
    LMLayer::Layers _previewLayers;
    std::shared_ptr<LMShapeLayer> _backgroundLayer;
    std::shared_ptr<LMLayer> _containerLayer;
    std::shared_ptr<LMShapeLayer> _maskLayer;
};
