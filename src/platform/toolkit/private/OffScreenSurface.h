/*
 * Declares a window surface that needs no display: it always counts as exposed, show and hide do
 * nothing, and what is presented stays in its own bitmap.
 */
#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/toolkit/private/WindowSurface.h"

class PNWindow;

/// Pixels in memory, and a desktop that grants every request at once.
class OffScreenSurface final : public WindowSurface {
public:
    OffScreenSurface(PNWindow& window, std::shared_ptr<PNScreen> screen);

    void show() override {}
    void hide() override {}
    void activate() override;
    void setFullScreen(bool fullScreen) override;

    std::shared_ptr<PNScreen> screen() const override { return _screen; }
    double scale() const override;
    DWPixelRect pixelBounds() const override;
    bool isExposed() const override { return true; }
    void present(const std::vector<DWPixelRect>& damage, const Painter& paint) override;
    std::shared_ptr<DWImage> lastFrame() const override;

private:
    // A plain reference, so the window must outlive the surface.
    PNWindow& _window;
    std::shared_ptr<PNScreen> _screen;
    // Written on entering full screen and read on leaving it.
    DWRect _windowedFrame;
    DWBitmap _bitmap;
};
