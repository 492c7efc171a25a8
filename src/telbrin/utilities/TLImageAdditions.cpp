#include "telbrin/utilities/TLImageAdditions.h"

#include <cmath>

namespace {

std::shared_ptr<PNImage> tinted(const std::shared_ptr<PNImage>& image, DWSize size, DWSize drawnSize, PNColor color) {
    if (!image || size.isEmpty())
        return nullptr;
    return PNImage::imageWithSize(size, false,
                                  [source = image->copy(), drawnSize, color](DWContext& context, const DWRect&) {
                                      source->drawInRect(context, {{}, drawnSize}, color);
                                  });
}

} // namespace

std::shared_ptr<PNImage> TLImageNamed(std::string_view name) {
    return PNImage::imageNamed(name);
}

std::shared_ptr<PNImage> TLImageNamed(std::string_view name, const PNColor& color) {
    return TLImageWithColor(TLImageNamed(name), color);
}

std::shared_ptr<PNImage> TLImageNamed(std::string_view name, DWSize size) {
    auto image = TLImageNamed(name);
    if (!image || size.isEmpty())
        return nullptr;
    image->setSize(size);
    return image;
}

std::shared_ptr<PNImage> TLImageNamed(std::string_view name, DWSize size, const PNColor& color) {
    return tinted(TLImageNamed(name), size, size, color);
}

std::shared_ptr<PNImage> TLImageNamedWithHeight(std::string_view name, double height, const PNColor& color) {
    const auto image = TLImageNamed(name);
    if (!image)
        return nullptr;
    const double width = image->size().width * height / image->size().height;
    return tinted(image, {width, height}, {std::floor(width), std::floor(height)}, color);
}

std::shared_ptr<PNImage> TLImageNamed(std::string_view name, DWSize size, const PNColor& color,
                                      const PNColor& shadowColor, double shadowSize) {
    const DWRect inner = DWRect({}, size).insetBy(shadowSize, shadowSize);
    const auto image = shadowSize > 0 ? TLImageNamed(name, inner.size, color) : nullptr;
    if (!image)
        return nullptr;
    return PNImage::imageWithSize(size, false, [=](DWContext& context, const DWRect&) {
        context.setShadow({shadowColor, {0, -shadowSize}, shadowSize});
        image->drawInRect(context, inner);
    });
}

std::shared_ptr<PNImage> TLImageWithColor(const std::shared_ptr<PNImage>& image, const PNColor& color) {
    return image ? tinted(image, image->size(), image->size(), color) : nullptr;
}

std::shared_ptr<PNImage> TLImageWithInsets(const std::shared_ptr<PNImage>& image, const PNEdgeInsets& insets) {
    if (!image)
        return nullptr;
    const DWRect inner({insets.left, insets.bottom}, image->size());
    auto padded = PNImage::imageWithSize(
        {inner.maxX() + insets.right, inner.maxY() + insets.top}, false,
        [source = image->copy(), inner](DWContext& context, const DWRect&) { source->drawInRect(context, inner); });
    padded->setTemplate(image->isTemplate());
    return padded;
}
