#pragma once

#include "platform/graphics/DWAffineTransform.h"
#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNObject.h"

/// Where one track's picture goes. Its transform takes the track's natural size into the render size, both measured
/// from the top left corner, and moves evenly from the start to the end of its instruction.
struct TLVideoCompositionLayerInstruction {
    int trackID = 0;
    DWAffineTransform startTransform;
    /// Absent for a picture that stands still.
    std::optional<DWAffineTransform> endTransform;
};

struct TLVideoCompositionInstruction {
    KNTimeRange timeRange;
    std::vector<TLVideoCompositionLayerInstruction> layerInstructions;
};

/// How an asset's video is placed on a black canvas. Immutable; any thread.
class TLVideoComposition : public PNObject {
    PN_OBJECT(TLVideoComposition, PNObject);

public:
    explicit TLVideoComposition(DWSize renderSize, std::vector<TLVideoCompositionInstruction> instructions = {})
        : _renderSize(renderSize), _instructions(std::move(instructions)) {}

    DWSize renderSize() const { return _renderSize; }
    const std::vector<TLVideoCompositionInstruction>& instructions() const { return _instructions; }

    /// Nothing when no instruction places that track at that time; its upright picture then fits the canvas.
    std::optional<DWAffineTransform> transformForTrack(int trackID, const KNTime& time) const;

private:
    DWSize _renderSize;
    std::vector<TLVideoCompositionInstruction> _instructions;
};
