#pragma once

#include "platform/graphics/PNImage.h"

// Named images, and tinted, sized, shadowed or padded copies of them. Each answers a new image, which stays sharp at
// any scale, or null when there is no such image or a size is empty. A tinted image is not a template.

std::shared_ptr<PNImage> TLImageNamed(std::string_view name);
std::shared_ptr<PNImage> TLImageNamed(std::string_view name, const PNColor& color);
std::shared_ptr<PNImage> TLImageNamed(std::string_view name, DWSize size);
std::shared_ptr<PNImage> TLImageNamed(std::string_view name, DWSize size, const PNColor& color);
/// Keeps the aspect ratio. The picture fills the whole points of the size.
std::shared_ptr<PNImage> TLImageNamedWithHeight(std::string_view name, double height, const PNColor& color);
/// The picture is inset by `shadowSize`, which is also the blur of the shadow and how far down it falls.
std::shared_ptr<PNImage> TLImageNamed(std::string_view name, DWSize size, const PNColor& color,
                                      const PNColor& shadowColor, double shadowSize);

/// The image's shape in one colour.
std::shared_ptr<PNImage> TLImageWithColor(const std::shared_ptr<PNImage>& image, const PNColor& color);
/// The image with clear margins. A template stays one.
std::shared_ptr<PNImage> TLImageWithInsets(const std::shared_ptr<PNImage>& image, const PNEdgeInsets& insets);
