/*
 * Makes images from names, data, bitmaps and drawing handlers, and draws them. An image holds its
 * own size, cap insets and template flag, while the picture and its kept renderings live in a
 * source that copies share. To draw, the target is aligned to pixels and described as a request in
 * whole pixels; the source answers with a bitmap, which is put over the target. An empty rendering
 * draws nothing.
 */
#include "platform/graphics/PNImage.h"

#include "platform/graphics/private/ImageSource.h"
#include "platform/runtime/PNBundle.h"
#include "platform/runtime/PNLog.h"
#include "platform/runtime/PNNumbers.h"

namespace {

using Source = PNImage::Source;

/// Images of one name share their source, and so its renderings.
struct NamedSources {
    static NamedSources& shared() {
        // Never deleted, so it can still be used while other static objects are being destroyed at
        // exit.
        static auto* named = new NamedSources;
        return *named;
    }

    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Source>> sources;
};

std::shared_ptr<const Source> sourceNamed(const std::string& name) {
    auto& [mutex, sources] = NamedSources::shared();
    // Held while the resource is read and parsed, so that two threads asking for a new name end up
    // with one source.
    const std::scoped_lock lock(mutex);
    if (const auto known = sources.find(name); known != sources.end())
        return known->second;
    auto text = PNBundle::builtIn().contentsOfResource("images/" + name + ".svg");
    if (!text)
        return nullptr;
    const auto source = Source::svg(std::move(*text));
    if (!source)
        PNLog::standard().write(PNLogType::Error, "The image %{public}@ is not valid SVG.", name);
    // Only successes are stored. A name that fails is looked up again at the next call.
    return sources[name] = source;
}

Source::Request requestFor(const PNImage& image, DWSize size, double scale, DWColorScheme scheme) {
    const auto pixels = [scale](double points) {
        // A positive length keeps at least one pixel: 0.3 points at scale 1 would round to 0 and
        // vanish. Zero or less gives 0, and so an empty rendering.
        return points > 0 ? PNSaturate<int>(std::fmax(1, std::round(points * scale))) : 0;
    };
    const bool hasCaps = image.capInsets() != PNEdgeInsets{};
    // Without caps the scale is left out, so that 10 points at scale 2 and 20 points at scale 1
    // are the same request and share a rendering.
    return {pixels(size.width), pixels(size.height), image.size(), image.capInsets(), hasCaps ? scale : 0, scheme};
}

void draw(const PNImage& image, const Source& source, DWContext& context, DWRect rect, std::optional<PNColor> tint) {
    // Aligned before it is measured, so that the rendering has as many pixels as the area it
    // covers.
    rect = context.pixelAlignedRect(rect);
    // The two axes of a context may be scaled differently.
    const DWAffineTransform transform = context.pixelTransform();
    const double scale = context.scale();
    // `requestFor` multiplies by the scale again, so it is divided out here. With a = 3, b = 0 and
    // scale 2, a width of 10 becomes 15 and then 30 pixels.
    const DWSize size{rect.width() * std::hypot(transform.a, transform.b) / scale,
                      rect.height() * std::hypot(transform.c, transform.d) / scale};
    Source::Request request = requestFor(image, size, scale, context.colorScheme());
    request.tint = tint;
    if (const auto rendering = source.rendering(request))
        context.drawImage(*rendering, rect);
}

} // namespace

void PNImage::Source::forgetNamedSources() {
    auto& [mutex, sources] = NamedSources::shared();
    const std::scoped_lock lock(mutex);
    // Existing images keep their sources alive; later calls of `imageNamed` parse the document
    // anew.
    sources.clear();
}

// `_source` is declared first and so is set before the size and insets are read from it. The
// parameter has been moved from by then. The source must not be null.
PNImage::PNImage(std::shared_ptr<const Source> source)
    : _source(std::move(source)), _size(_source->size), _capInsets(_source->capInsets) {}

PNImage::~PNImage() = default;

std::shared_ptr<PNImage> PNImage::imageNamed(std::string_view name) {
    auto source = sourceNamed(std::string(name));
    if (!source)
        return nullptr;
    auto image = PNMake<PNImage>(std::move(source));
    image->_name = name;
    image->_isTemplate = name.ends_with("Template") || image->_source->isTemplate;
    return image;
}

std::shared_ptr<PNImage> PNImage::imageWithData(const PNData& data) {
    if (auto source = Source::svg({data.begin(), data.end()}))
        return PNMake<PNImage>(std::move(source));
    return imageWithDWImage(DWImage::imageWithData(data));
}

std::shared_ptr<PNImage> PNImage::imageWithDWImage(std::shared_ptr<DWImage> image, DWSize size) {
    if (!image)
        return nullptr;
    auto source = std::make_shared<Source>();
    source->size = size.isEmpty() ? image->size() : size;
    source->bitmap = std::move(image);
    return PNMake<PNImage>(std::move(source));
}

std::shared_ptr<PNImage> PNImage::imageWithSize(DWSize size, bool isFlipped, DrawingHandler handler) {
    auto source = std::make_shared<Source>();
    source->size = size;
    // Nothing is drawn yet. The handler runs when a rendering is first needed, possibly on another
    // thread, so what it captures must last as long as the source.
    source->handler = std::move(handler);
    source->isFlipped = isFlipped;
    return PNMake<PNImage>(std::move(source));
}

std::shared_ptr<PNImage> PNImage::copy() const {
    auto image = PNMake<PNImage>(_source);
    image->_name = _name;
    image->_size = _size;
    image->_capInsets = _capInsets;
    image->_isTemplate = _isTemplate;
    return image;
}

void PNImage::drawInRect(DWContext& context, const DWRect& rect, DWBlendMode mode, double alpha) const {
    auto saved = context.saveState();
    context.setBlendMode(mode);
    if (alpha != 1)
        context.setAlpha(alpha);
    draw(*this, *_source, context, rect, std::nullopt);
}

void PNImage::drawInRect(DWContext& context, const DWRect& rect, const PNColor& tint) const {
    // Resolved here because the tinting reads the plain accessors, which would give the light
    // value on a dark ground too.
    draw(*this, *_source, context, rect, tint.resolved(context.colorScheme()));
}

std::shared_ptr<DWImage> PNImage::dwImage(double scale) const {
    // A bitmap comes back as it is, whatever the scale and the size set on the image.
    return _source->bitmap ? _source->bitmap : rendered(_size, scale);
}

std::shared_ptr<DWImage> PNImage::rendered(DWSize size, double scale, DWColorScheme scheme) const {
    return _source->rendering(requestFor(*this, size, scale, scheme));
}

bool PNImage::isEqual(const PNObject& other) const {
    const auto* image = dynamic_cast<const PNImage*>(&other);
    // An unnamed image equals only itself. Insets and the template flag do not count, so a named
    // copy that differs just in those is still equal.
    return image == this || (image && !_name.empty() && image->_name == _name && image->_size == _size);
}
