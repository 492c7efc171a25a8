#include "platform/graphics/DWContext.h"

#include "platform/graphics/DWImage.h"
#include "platform/graphics/private/PixelOperations.h"
#include "platform/graphics/private/QtGraphics.h"
#include "platform/runtime/PNNumbers.h"

#include <QPainterPath>

namespace {

QTransform toQTransform(const DWAffineTransform& transform) {
    return {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
}

QPainter::CompositionMode toCompositionMode(DWBlendMode mode) {
    switch (mode) {
    case DWBlendMode::Clear: return QPainter::CompositionMode_Clear;
    case DWBlendMode::Copy: return QPainter::CompositionMode_Source;
    case DWBlendMode::SourceIn: return QPainter::CompositionMode_SourceIn;
    case DWBlendMode::SourceAtop: return QPainter::CompositionMode_SourceAtop;
    case DWBlendMode::DestinationIn: return QPainter::CompositionMode_DestinationIn;
    case DWBlendMode::DestinationOut: return QPainter::CompositionMode_DestinationOut;
    case DWBlendMode::Lighten: return QPainter::CompositionMode_Lighten;
    case DWBlendMode::SourceOver: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

QPen toQPen(const QColor& color, double lineWidth, DWLineCap cap) {
    if (cap == DWLineCap::Round)
        return {color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
    return {color, lineWidth, Qt::SolidLine, cap == DWLineCap::Butt ? Qt::FlatCap : Qt::SquareCap, Qt::MiterJoin};
}

bool movesByWholePixels(const QTransform& transform) {
    const auto isWhole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
    return transform.type() <= QTransform::TxTranslate && isWhole(transform.dx()) && isWhole(transform.dy());
}

void beginPainting(QPainter& painter, QImage& image) {
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

} // namespace

struct DWContext::Storage {
    /// The part of the state that the painter does not keep. The painter itself stays in pixels between calls.
    struct State {
        DWAffineTransform transform;
        /// Holds the clip, and is the clip unless a path or a rotated rectangle has narrowed it.
        DWPixelRect clipBounds;
        DWShadow shadow = {};
    };

    void paintShadow(const DWRect& bounds, double scale, const std::function<void(QPainter&)>& draw);
    QColor resolved(const PNColor& color) const { return toQColor(color.resolved(colorScheme)); }

    QImage image;
    QPainter painter;
    State state;
    std::vector<State> savedStates;
    DWColorScheme colorScheme = DWColorScheme::Light;
    bool isFlipped = false;
    bool hasDrawn = false;
};

void DWContext::Storage::paintShadow(const DWRect& bounds, double scale, const std::function<void(QPainter&)>& draw) {
    const DWShadow& shadow = state.shadow;
    const double reach = std::fmax(shadow.blurRadius, 0) * scale;
    const DWAffineTransform transform = state.transform.then(
        DWAffineTransform::translation(shadow.offset.width * scale, -shadow.offset.height * scale));
    const DWRect shape = transform.apply(bounds).intersection(state.clipBounds.rect().insetBy(-reach, -reach));
    const DWPixelRect area = DWPixelRect::enclosing(shape.insetBy(-reach - 1, -reach - 1));
    const DWBitmap bitmap(area.width, area.height);
    if (shape.isEmpty() || bitmap.isEmpty())
        return;

    QImage shadowImage = toQImage(bitmap.pixels());
    QPainter shadowPainter;
    beginPainting(shadowPainter, shadowImage);
    shadowPainter.setTransform(toQTransform(transform.then(DWAffineTransform::translation(-area.x, -area.y))));
    draw(shadowPainter);
    shadowPainter.end();
    tintPixels(bitmap.pixels(), shadow.color.resolved(colorScheme));
    blurPixels(bitmap.pixels(), reach);
    painter.drawImage(area.x, area.y, shadowImage);
}

void DWContextPainter::paint(DWContext& context, const DWRect& bounds, const std::function<void(QPainter&)>& draw) {
    DWContext::Storage& storage = *context._storage;
    const DWRect pixels = storage.state.transform.apply(bounds);
    if (!pixels.isFinite() || storage.state.clipBounds.isEmpty())
        return;
    if (storage.state.shadow.color.resolved(storage.colorScheme).alpha() > 0)
        storage.paintShadow(bounds, context.scale(), draw);
    storage.hasDrawn = true;
    if (!pixels.insetBy(-1, -1).intersects(storage.state.clipBounds.rect()))
        return;
    storage.painter.setTransform(toQTransform(storage.state.transform));
    draw(storage.painter);
    storage.painter.resetTransform();
}

DWContext::SavedState::SavedState(DWContext& context) : _context(context) {
    Storage& storage = *_context._storage;
    storage.savedStates.push_back(storage.state);
    storage.painter.save();
}

DWContext::SavedState::~SavedState() {
    Storage& storage = *_context._storage;
    storage.painter.restore();
    storage.state = storage.savedStates.back();
    storage.savedStates.pop_back();
}

DWContext::DWContext(const DWPixelBuffer& pixels, double scale, bool isFlipped)
    : DWContext(pixels, {scale, 0, 0, isFlipped ? scale : -scale, 0, isFlipped ? 0.0 : pixels.height}, isFlipped) {}

DWContext::DWContext(const DWPixelBuffer& pixels, const DWAffineTransform& pixelTransform, bool isFlipped)
    : _storage(std::make_unique<Storage>()) {
    // A painter must have pixels. Without any, it gets one that the empty clip keeps it from touching.
    _storage->image = pixels.bounds().isEmpty() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : toQImage(pixels);
    _storage->state = {pixelTransform, pixels.bounds()};
    _storage->isFlipped = isFlipped;
    beginPainting(_storage->painter, _storage->image);
}

DWContext::~DWContext() = default;

bool DWContext::isFlipped() const {
    return _storage->isFlipped;
}

double DWContext::scale() const {
    return std::sqrt(std::abs(pixelTransform().determinant()));
}

DWAffineTransform DWContext::pixelTransform() const {
    return _storage->state.transform;
}

DWRect DWContext::pixelAlignedRect(const DWRect& rect) const {
    const DWAffineTransform transform = pixelTransform();
    const DWPixelRect pixels = DWPixelRect::nearest(transform.apply(rect));
    if (!transform.isAxisAligned() || rect.isEmpty() || pixels.isEmpty())
        return rect;
    return transform.inverted().apply(pixels.rect());
}

DWColorScheme DWContext::colorScheme() const {
    return _storage->colorScheme;
}

void DWContext::setColorScheme(DWColorScheme scheme) {
    _storage->colorScheme = scheme;
}

bool DWContext::hasDrawn() const {
    return _storage->hasDrawn;
}

void DWContext::concat(const DWAffineTransform& transform) {
    _storage->state.transform = transform.then(_storage->state.transform);
}

void DWContext::clipToRect(const DWRect& rect) {
    if (!pixelTransform().isAxisAligned()) {
        clipToPath(DWPath::roundedRect(rect, 0));
        return;
    }
    DWPixelRect& clip = _storage->state.clipBounds;
    clip = clip.intersection(rect.isEmpty() ? DWPixelRect{} : DWPixelRect::nearest(pixelTransform().apply(rect)));
    _storage->painter.setClipRect(clip.x, clip.y, clip.width, clip.height, Qt::IntersectClip);
}

void DWContext::clipToPath(const DWPath& path) {
    const DWPath pixels = path.applying(pixelTransform());
    DWPixelRect& clip = _storage->state.clipBounds;
    clip = clip.intersection(DWPixelRect::enclosing(pixels.boundingBox()));
    _storage->painter.setClipPath(toQPainterPath(pixels), Qt::IntersectClip);
}

DWRect DWContext::clipBoundingBox() const {
    return pixelTransform().inverted().apply(_storage->state.clipBounds.rect());
}

void DWContext::setBlendMode(DWBlendMode mode) {
    _storage->painter.setCompositionMode(toCompositionMode(mode));
}

void DWContext::setAlpha(double alpha) {
    _storage->painter.setOpacity(PNClamp(alpha, 0, 1));
}

void DWContext::setShadow(const DWShadow& shadow) {
    _storage->state.shadow = shadow;
}

void DWContext::fillRect(const DWRect& rect, const PNColor& color) {
    if (rect.isEmpty())
        return;
    DWContextPainter::paint(*this, rect,
                            [&](QPainter& painter) { painter.fillRect(toQRectF(rect), _storage->resolved(color)); });
}

void DWContext::fillRect(const DWRect& rect, const PNColor& color, DWBlendMode mode) {
    auto saved = saveState();
    setBlendMode(mode);
    fillRect(rect, color);
}

void DWContext::fillPath(const DWPath& path, const PNColor& color, DWFillRule rule) {
    QPainterPath shape = toQPainterPath(path);
    shape.setFillRule(rule == DWFillRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill);
    DWContextPainter::paint(*this, path.boundingBox(),
                            [&](QPainter& painter) { painter.fillPath(shape, _storage->resolved(color)); });
}

void DWContext::fillPath(const DWPath& path, const DWGradient& gradient, DWPoint start, DWPoint end) {
    const std::size_t count = gradient.colors.size();
    if (count == 0 || !std::isfinite(start.x + start.y + end.x + end.y))
        return;
    // Qt keeps one colour for each location, so those that coincide or run backward are set just apart.
    constexpr double gap = 1e-6;
    QLinearGradient brush(start.x, start.y, end.x, end.y);
    double location = -gap;
    for (std::size_t index = 0; index < count; ++index) {
        const double wanted = gradient.locations.size() == count ? gradient.locations[index] : index / (count - 1.0);
        location = PNClamp(wanted, location + gap, 1 - gap * (count - 1 - index));
        brush.setColorAt(location, _storage->resolved(gradient.colors[index]));
    }
    DWContextPainter::paint(*this, path.boundingBox(),
                            [&](QPainter& painter) { painter.fillPath(toQPainterPath(path), brush); });
}

void DWContext::strokePath(const DWPath& path, const PNColor& color, double lineWidth, DWLineCap cap) {
    if (!(lineWidth > 0))
        return;
    DWContextPainter::paint(*this, path.boundingBox().insetBy(-2 * lineWidth, -2 * lineWidth), [&](QPainter& painter) {
        // Filling the outline gives thin lines their true weight, which Qt's own thin strokes lack.
        const QPainterPathStroker stroker(toQPen(Qt::black, lineWidth, cap));
        painter.fillPath(stroker.createStroke(toQPainterPath(path)), _storage->resolved(color));
    });
}

void DWContext::drawFocusRing(const DWPath& shape) {
    const DWRect bounds = pixelAlignedRect(shape.boundingBox().insetBy(-focusRingWidth - 1, -focusRingWidth - 1));
    const DWPixelRect area = DWPixelRect::nearest(pixelTransform().apply(bounds));
    const DWBitmap ring(area.width, area.height);
    {
        DWContext context(ring.pixels(), pixelTransform().then(DWAffineTransform::translation(-area.x, -area.y)),
                          false);
        const PNColor color = PNColor::keyboardFocusIndicatorColor().colorWithAlphaComponent(0.8);
        context.strokePath(shape, color.resolved(colorScheme()), 2 * focusRingWidth, DWLineCap::Round);
        context.setBlendMode(DWBlendMode::Clear);
        context.fillPath(shape, PNColor::blackColor());
    }
    DWContextPainter::paint(*this, bounds, [&](QPainter& painter) {
        painter.setTransform(toQTransform(pixelTransform().inverted()), true);
        painter.drawImage(area.x, area.y, toQImage(ring.pixels()));
    });
}

void DWContext::drawPixels(const DWPixelBuffer& pixels, const DWRect& rect) {
    if (rect.isEmpty() || pixels.bounds().isEmpty())
        return;
    const DWAffineTransform transform = pixelTransform();
    const int width = PNSaturate<int>(std::fmax(1, std::round(rect.width() * std::hypot(transform.a, transform.b))));
    const int height = PNSaturate<int>(std::fmax(1, std::round(rect.height() * std::hypot(transform.c, transform.d))));
    // The painter samples, which is only good enough down to half the size.
    DWBitmap reduced;
    if (pixels.width / 2 > width || pixels.height / 2 > height)
        reduced = scaledBitmap(pixels, std::min(width, pixels.width), std::min(height, pixels.height));
    const QImage image = toQImage(reduced.isEmpty() ? pixels : reduced.pixels());

    const double down = isFlipped() ? 1 : -1;
    const DWAffineTransform placement{
        rect.width() / image.width(),          0,           0,
        down * rect.height() / image.height(), rect.minX(), isFlipped() ? rect.minY() : rect.maxY()};
    DWContextPainter::paint(*this, rect, [&](QPainter& painter) {
        painter.setTransform(toQTransform(placement), true);
        // With this hint Qt takes its slow path, on several threads, even where there is nothing to interpolate.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !movesByWholePixels(painter.transform()));
        painter.drawImage(0, 0, image);
    });
}

const DWPixelBuffer& DWContext::pixelsOf(const DWImage& image) {
    return image.pixels();
}
