#pragma once

#include "platform/graphics/DWPixelBuffer.h"
#include "platform/media/private/FFmpeg.h"

#include <vector>

class DWImage;

/// Scales, turns and converts decoded pictures for display. It scales in YUV, where there is least to move, and
/// follows each frame's colour matrix and range. It keeps its scratch memory, so keep one for each thread.
class PictureConverter {
public:
    /// Fills `target` with the picture, turned clockwise. `part` is what to take of the upright picture, in fractions
    /// of its size from the top left. False for a pixel format that cannot be converted.
    bool convert(const AVFrame& frame, const DWPixelBuffer& target, int quarterTurns = 0,
                 const DWRect& part = {0, 0, 1, 1});

    /// The same into a new image of that many pixels, or null.
    std::shared_ptr<DWImage> makeImage(const AVFrame& frame, int width, int height, int quarterTurns = 0);

private:
    struct Planes;

    bool readPlanes(const AVFrame& frame, Planes& planes);
    void reduceToEightBits(Planes& planes, int depth);
    bool convertRareFormat(const AVFrame& frame, Planes& planes);

    std::vector<std::uint8_t> _eightBit;
    std::vector<std::uint8_t> _scaled;
    std::vector<std::uint8_t> _turned;
    FFmpegHandle<SwsContext> _rareFormats;
};
