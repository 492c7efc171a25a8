#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/media/private/MediaInfo.h"
#include "platform/media/private/PictureConverter.h"

class TLVideoComposition;

/// A composition's canvas, at `scale` pixels to a point, with a frame in the place that it has at its time. Empty
/// when the frame cannot be converted or the canvas has no size.
DWBitmap composePicture(PictureConverter& converter, const AVFrame& frame, const StreamInfo& stream,
                        const TLVideoComposition& composition, double scale);
