#pragma once

#include "platform/layers/LMLayer.h"

/// A layer that is drawn tile by tile on other threads, by its delegate's `tileDrawerForLayer`. It shows its former
/// tiles until all the new ones are ready, and requests that come meanwhile make one further drawing.
class LMTiledLayer : public LMLayer {
    PN_OBJECT(LMTiledLayer, LMLayer);

public:
    /// In points. A tile's context is in the layer's coordinates, and clipped to the tile.
    DWSize tileSize() const { return {256, 256}; }

private:
    struct Sheet;

    bool display() override;
    void drawInContext(DWContext& context) override;
    void startDrawingTiles(const DWContext& context);
    void sheetDidFinish();

    std::shared_ptr<Sheet> _shownSheet;
    std::shared_ptr<Sheet> _pendingSheet;
    bool _isStale = false;
};
