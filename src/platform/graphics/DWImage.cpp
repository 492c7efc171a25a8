#include "platform/graphics/DWImage.h"

#include "platform/graphics/private/PixelOperations.h"
#include "platform/graphics/private/QtGraphics.h"
#include "platform/runtime/PNNumbers.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace {

/// To be held while Qt's codecs are at work. They are unloaded when the process exits, while workers run on: exiting
/// therefore waits for those that are using them, and keeps the others waiting for good.
[[nodiscard]] std::shared_lock<std::shared_mutex> holdCodecs() {
    struct Gate {
        /// Without it, a steady stream of users would keep the exit waiting.
        std::mutex entrance;
        std::shared_mutex inUse;
    };
    static Gate* const gate = [] {
        // Exit handlers run in reverse order, so Qt has to register its own first. It does on first use.
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(0);
        QBuffer buffer;
        pixel.save(&buffer, "PNG");
        pixel.loadFromData(buffer.data());
        std::atexit([] {
            gate->entrance.lock();
            gate->inUse.lock();
        });
        return new Gate;
    }();
    const std::lock_guard entering(gate->entrance);
    return std::shared_lock(gate->inUse);
}

PNData encode(const DWPixelBuffer& pixels, const char* format, int quality) {
    const auto codecs = holdCodecs();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!toQImage(pixels).save(&buffer, format, quality))
        return {};
    return {buffer.data().begin(), buffer.data().end()};
}

} // namespace

DWImage::DWImage(DWBitmap bitmap) : _bitmap(std::move(bitmap)) {}

std::shared_ptr<DWImage> DWImage::imageWithBitmap(DWBitmap bitmap) {
    return bitmap.isEmpty() ? nullptr : PNMake<DWImage>(std::move(bitmap));
}

std::shared_ptr<DWImage> DWImage::imageWithData(const PNData& data, int maximumPixelSize) {
    const auto codecs = holdCodecs();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), std::ssize(data));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const DWPixelBuffer pixels{decoded.bits(), decoded.width(), decoded.height(),
                               static_cast<int>(decoded.bytesPerLine())};
    const auto image = imageWithBitmap(DWBitmap::copyOf(pixels));
    const double limit = maximumPixelSize;
    return image ? image->thumbnail({limit, limit}) : nullptr;
}

PNColor DWImage::colorAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return {};
    const std::uint32_t pixel = pixels().row(y)[x];
    const double alpha = pixel >> 24;
    if (alpha == 0)
        return {};
    return {(pixel >> 16 & 0xff) / alpha, (pixel >> 8 & 0xff) / alpha, (pixel & 0xff) / alpha, alpha / 255};
}

std::shared_ptr<DWImage> DWImage::scaled(int width, int height) const {
    if (width == this->width() && height == this->height())
        return std::const_pointer_cast<DWImage>(PNRetain(this));
    return imageWithBitmap(scaledBitmap(pixels(), width, height));
}

std::shared_ptr<DWImage> DWImage::thumbnail(DWSize maximumSize) const {
    const auto factorFor = [](double limit, int side) { return limit > 0 ? std::fmin(limit / side, 1) : 1; };
    const double factor = std::fmin(factorFor(maximumSize.width, width()), factorFor(maximumSize.height, height()));
    const auto reduced = [factor](int side) { return static_cast<int>(std::fmax(1, std::round(side * factor))); };
    return scaled(reduced(width()), reduced(height()));
}

PNData DWImage::pngData() const {
    return encode(pixels(), "PNG", -1);
}
