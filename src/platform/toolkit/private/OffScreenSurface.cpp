/*
 * Applies window requests straight to the PNWindow, with no desktop in between, and paints into a
 * bitmap that present() keeps at the window's pixel size and lastFrame() copies out.
 */
#include "platform/toolkit/private/OffScreenSurface.h"

#include "platform/graphics/DWImage.h"
#include "platform/toolkit/PNApplication.h"

OffScreenSurface::OffScreenSurface(PNWindow& window, std::shared_ptr<PNScreen> screen)
    : _window(window), _screen(std::move(screen)) {}

void OffScreenSurface::activate() {
    PNApplication::shared().setKeyWindow(&_window);
}

void OffScreenSurface::setFullScreen(bool fullScreen) {
    // The windowed frame is saved before adoptFrame() replaces it, since leaving full screen goes
    // back to it.
    if (fullScreen)
        _windowedFrame = _window.frame();
    _window.adoptFrame(fullScreen ? _screen->frame() : _windowedFrame);
    _window.adoptFullScreen(fullScreen);
}

double OffScreenSurface::scale() const {
    return _screen->backingScaleFactor();
}

DWPixelRect OffScreenSurface::pixelBounds() const {
    return DWPixelRect::nearest({0, 0, _window.frame().width() * scale(), _window.frame().height() * scale()});
}

void OffScreenSurface::present(const std::vector<DWPixelRect>&, const Painter& paint) {
    if (const DWPixelRect bounds = pixelBounds(); _bitmap.pixels().bounds() != bounds)
        _bitmap = DWBitmap(bounds.width, bounds.height);
    if (!_bitmap.isEmpty())
        paint(_bitmap.pixels());
}

std::shared_ptr<DWImage> OffScreenSurface::lastFrame() const {
    // A copy, so that the next present() does not change an image already handed out.
    return DWImage::imageWithBitmap(DWBitmap::copyOf(_bitmap.pixels()));
}
