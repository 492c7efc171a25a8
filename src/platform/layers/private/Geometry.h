#pragma once

#include "platform/layers/LMLayer.h"

namespace lm_detail {

/// What places a layer in its superlayer: its own values, or those that are on screen.
struct Geometry {
    DWAffineTransform toSuperlayer() const;

    DWRect bounds;
    DWPoint position;
    DWPoint anchorPoint;
    DWAffineTransform transform;
    /// The y axes of the layer and its superlayer point opposite ways.
    bool turnsOver = false;
};

DWRect placeContents(DWSize size, const DWRect& bounds, LMContentsGravity gravity);

/// Puts the top left of `rect`, as it is seen, at the origin, with y pointing down.
DWAffineTransform uprightTransform(const DWRect& rect, double scale, bool isFlipped);

} // namespace lm_detail
