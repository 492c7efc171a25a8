#pragma once

#include "platform/layers/LMLayer.h"

/// Fills and strokes a path, which is in the layer's coordinates and may reach beyond its bounds. It stays sharp
/// under any transform.
class LMShapeLayer : public LMLayer {
    PN_OBJECT(LMShapeLayer, LMLayer);

public:
    const DWPath& path() const { return _path; }
    void setPath(DWPath path);
    /// Black at first.
    PNColor fillColor() const { return _fillColor; }
    void setFillColor(PNColor color) { assignAnimated("fillColor", _fillColor, color); }
    PNColor strokeColor() const { return _strokeColor; }
    void setStrokeColor(PNColor color) { assignAnimated("strokeColor", _strokeColor, color); }
    double lineWidth() const { return _lineWidth; }
    void setLineWidth(double width) { assignAnimated("lineWidth", _lineWidth, width); }

private:
    static void declareKeys(PNKeys<Self>& keys);

    void drawInContext(DWContext& context) override;
    DWRect drawingRect() override;
    std::vector<std::string_view> drawnKeys() const override;
    bool drawsThroughTransform() const override { return true; }

    DWPath _path;
    PNColor _fillColor = PNColor::blackColor();
    PNColor _strokeColor;
    double _lineWidth = 1;
};
