/*
 * Renders the picture behind an image into bitmaps of a requested pixel size, and keeps the latest
 * ones. An SVG document is wrapped in a drawing handler, so that it takes the same path as custom
 * drawing. A request is first looked up among the kept renderings; otherwise the picture is
 * stretched, whole or in nine parts between its caps, then tinted and stored. The lock covers the
 * list alone, not the drawing.
 */
#include "platform/graphics/private/ImageSource.h"

#include "platform/graphics/private/PixelOperations.h"
#include "platform/graphics/private/QtGraphics.h"
#include "platform/runtime/PNNumbers.h"

#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <array>

namespace {

constexpr std::size_t keptRenderingCount = 6;
/// Renderings beyond this are for a size that follows the window's, so only the latest is worth keeping.
constexpr int largePixelCount = 256 * 256;

int wholePixels(double length) {
    return PNSaturate<int>(std::round(length));
}

/// Where a side is cut into a cap, a middle and a cap. The caps give way where they do not fit.
std::array<int, 4> cuts(int length, double firstCap, double lastCap, int leastMiddle) {
    firstCap = std::fmax(firstCap, 0);
    lastCap = std::fmax(lastCap, 0);
    const int room = std::max(length - leastMiddle, 0);
    // With no caps this divides by zero, but `fmin` then still gives 1, even for 0 / 0, as it
    // passes over a NaN.
    const double factor = std::fmin(1, room / (firstCap + lastCap));
    const int first = wholePixels(firstCap * factor);
    // The last cap takes no more than the first one left. For length 10, caps of 8 and 8 and a
    // middle of 1, the room is 9 and both caps round from 4.5 to 5; the last is cut to 4, which
    // gives 0, 5, 6, 10.
    return {0, first, length - std::min(wholePixels(lastCap * factor), room - first), length};
}

DWPixelRect slice(const std::array<int, 4>& columns, const std::array<int, 4>& rows, int column, int row) {
    return {columns[column], rows[row], columns[column + 1] - columns[column], rows[row + 1] - rows[row]};
}

} // namespace

std::shared_ptr<const PNImage::Source> PNImage::Source::svg(std::string text) {
    const QByteArray document = QByteArray::fromStdString(text);
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement() || reader.name() != u"svg")
        return nullptr;
    // This renderer only checks the document and supplies a fallback size; the handler makes its
    // own.
    const QSvgRenderer renderer(document);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return nullptr;

    auto source = std::make_shared<Source>();
    // Qt rounds the size to whole points.
    const QXmlStreamAttributes attributes = reader.attributes();
    source->size = {attributes.value("width").toDouble(), attributes.value("height").toDouble()};
    // A width such as "100%" is not a plain number and reads as 0, so Qt's size is used instead.
    if (source->size.isEmpty())
        source->size = {1.0 * renderer.defaultSize().width(), 1.0 * renderer.defaultSize().height()};
    // Any other count of values is ignored, which leaves the image without caps.
    if (const auto caps = attributes.value("data-cap-insets").split(' ', Qt::SkipEmptyParts); caps.size() == 4)
        source->capInsets = {caps[0].toDouble(), caps[1].toDouble(), caps[2].toDouble(), caps[3].toDouble()};
    source->isTemplate = attributes.value("data-template") == u"true";
    source->isFlipped = true;
    // A renderer belongs to one thread, and renderings are kept, so the document is read anew each time.
    source->handler = [document](DWContext& context, const DWRect& bounds) {
        DWContextPainter::paint(context, bounds,
                                [&](QPainter& painter) { QSvgRenderer(document).render(&painter, toQRectF(bounds)); });
    };
    return source;
}

std::shared_ptr<DWImage> PNImage::Source::rendering(const Request& request) const {
    const bool hasCaps = request.capInsets != PNEdgeInsets{};
    // The original bitmap serves directly when there is nothing to stretch or colour.
    if (bitmap && !hasCaps && !request.tint && request.width == bitmap->width() && request.height == bitmap->height())
        return bitmap;
    {
        // Released before drawing, so that a slow handler holds up no other thread and may itself
        // draw this image at another size. Two threads may then render the same request; both
        // results are kept, and lookups find the older.
        const std::scoped_lock lock(_mutex);
        for (const auto& [kept, image] : _renderings)
            if (kept == request)
                return image;
    }

    DWBitmap pixels = hasCaps ? stretchedBetweenCaps(request) : stretched(request.width, request.height, request);
    if (request.tint)
        tintPixels(pixels.pixels(), *request.tint);
    auto image = DWImage::imageWithBitmap(std::move(pixels));
    if (!image)
        return nullptr;

    const std::scoped_lock lock(_mutex);
    // Large renderings go whenever another one is added, so at most one is kept. One of 300 by 300
    // pixels, 90000 in all, is above the limit of 65536.
    std::erase_if(_renderings, [](const auto& kept) { return kept.first.width * kept.first.height > largePixelCount; });
    if (_renderings.size() == keptRenderingCount)
        _renderings.erase(_renderings.begin());
    _renderings.emplace_back(request, image);
    return image;
}

DWBitmap PNImage::Source::stretched(int width, int height, const Request& request) const {
    if (bitmap)
        return scaledBitmap(bitmap->pixels(), width, height);
    DWBitmap result(width, height);
    if (result.isEmpty() || size.isEmpty() || !handler)
        return result;
    DWContext context(result.pixels(), 1, isFlipped);
    context.setColorScheme(request.scheme);
    // Lets the handler draw in the image's own points: a size of 20 by 10 on 40 by 30 pixels is
    // scaled by 2 and 3.
    context.scaleBy(width / size.width, height / size.height);
    handler(context, {{}, size});
    return result;
}

DWBitmap PNImage::Source::stretchedBetweenCaps(const Request& request) const {
    const double scale = request.scale;
    const auto [top, left, bottom, right] = request.capInsets;
    // The picture is first rendered at its natural size, since the caps are measured there.
    const DWBitmap natural =
        stretched(wholePixels(request.imageSize.width * scale), wholePixels(request.imageSize.height * scale), request);
    DWBitmap result(request.width, request.height);
    if (natural.isEmpty() || result.isEmpty())
        return result;

    // The source keeps a middle of at least one pixel, so that there is something to stretch. The
    // target's middle may shrink to nothing.
    const auto fromColumns = cuts(natural.width(), left * scale, right * scale, 1);
    const auto fromRows = cuts(natural.height(), top * scale, bottom * scale, 1);
    // Uses the caps as cut from the source, so that corners keep their pixels where they fit. A
    // side of 20 with caps of 6 is cut at 6 and 14; over 50 pixels the cuts are 6 and 44, and over
    // 9 they are 5 and 5, without a middle.
    const auto toColumns = cuts(result.width(), fromColumns[1], natural.width() - fromColumns[2], 0);
    const auto toRows = cuts(result.height(), fromRows[1], natural.height() - fromRows[2], 0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            scalePixels(natural.pixels().part(slice(fromColumns, fromRows, column, row)),
                        result.pixels().part(slice(toColumns, toRows, column, row)));
    return result;
}
