#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/graphics/PNColor.h"

// Operations on whole buffers. Where there are several, they have the size of the target unless it says otherwise.

std::uint32_t premultipliedPixel(const PNColor& color);

void fillPixels(const DWPixelBuffer& target, std::uint32_t pixel);
void copyPixels(const DWPixelBuffer& source, const DWPixelBuffer& target);
/// Stretches a source of any size. Shrinking averages, so that fine detail does not turn into noise.
void scalePixels(const DWPixelBuffer& source, const DWPixelBuffer& target);
DWBitmap scaledBitmap(const DWPixelBuffer& source, int width, int height);

/// Close to a Gaussian blur that reaches `radius` pixels. The edge pixels go on beyond the edges.
void blurPixels(const DWPixelBuffer& target, double radius);
/// Keeps the shape and replaces the colour.
void tintPixels(const DWPixelBuffer& target, const PNColor& color);

/// Keeps `target` by the share `opacity`, and lets `former` show for the rest.
void fadePixels(const DWPixelBuffer& former, const DWPixelBuffer& target, double opacity);
/// Keeps `target` as far as `mask` is opaque, and lets `former` show for the rest.
void maskPixels(const DWPixelBuffer& former, const DWPixelBuffer& target, const DWPixelBuffer& mask);
