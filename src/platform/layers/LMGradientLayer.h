#pragma once

#include "platform/layers/LMLayer.h"

/// Fills its bounds, rounded by the corner radius, with a linear gradient.
class LMGradientLayer : public LMLayer {
    PN_OBJECT(LMGradientLayer, LMLayer);

public:
    const std::vector<PNColor>& colors() const { return _colors; }
    void setColors(std::vector<PNColor> colors) { assignAnimated("colors", _colors, std::move(colors)); }
    /// From 0 to 1, one for each colour. Without them the colours are spread evenly.
    const std::vector<double>& locations() const { return _locations; }
    void setLocations(std::vector<double> locations) { assignAnimated("locations", _locations, std::move(locations)); }
    /// As fractions of the bounds.
    DWPoint startPoint() const { return _startPoint; }
    void setStartPoint(DWPoint point) { assignAnimated("startPoint", _startPoint, point); }
    DWPoint endPoint() const { return _endPoint; }
    void setEndPoint(DWPoint point) { assignAnimated("endPoint", _endPoint, point); }

private:
    static void declareKeys(PNKeys<Self>& keys);

    void drawInContext(DWContext& context) override;
    std::vector<std::string_view> drawnKeys() const override;

    std::vector<PNColor> _colors;
    std::vector<double> _locations;
    DWPoint _startPoint{0.5, 0};
    DWPoint _endPoint{0.5, 1};
};
