#pragma once

#include "platform/graphics/DWImage.h"
#include "platform/layers/LMCompositor.h"
#include "platform/layers/LMLayer.h"

/// Stands in for a window: a visible compositor, its pixels, and a root layer that fills them.
class TestScreen {
public:
    /// The size is in points.
    explicit TestScreen(int width = 100, int height = 100, int scale = 1);

    LMLayer& root() const { return *compositor.rootLayer(); }

    /// A new layer, on top in `superlayer` or else in the root.
    template <class Layer = LMLayer>
    std::shared_ptr<Layer> add(const DWRect& frame, const PNColor& background = {}, LMLayer* superlayer = nullptr) {
        auto layer = PNMake<Layer>();
        layer->setFrame(frame);
        layer->setBackgroundColor(background);
        (superlayer ? *superlayer : root()).addSublayer(layer);
        return layer;
    }

    LMCompositor::Frame showFrame();
    /// Shows a frame, and answers its colour at a point of the root layer.
    PNColor colorAt(double x, double y);
    const DWPixelBuffer& pixels() const { return _bitmap.pixels(); }

    int frameRequestCount = 0;
    LMCompositor compositor{[this] { ++frameRequestCount; }};

private:
    int _scale;
    DWBitmap _bitmap;
};
