#pragma once

#include "platform/graphics/DWPixelBuffer.h"

#include <functional>
#include <memory>
#include <vector>

class DWImage;
class PNScreen;
class QWindow;

/// What a `PNWindow` shows itself on: a window of the desktop, or pixels in memory. The window owns it and asks; the
/// surface reports what came of it, and what the user did, through the window's `adopt...` methods.
class WindowSurface {
public:
    using Painter = std::function<void(const DWPixelBuffer&)>;

    virtual ~WindowSurface() = default;

    virtual void show() = 0;
    virtual void hide() = 0;
    /// Asks for the keyboard.
    virtual void activate() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    /// Takes on the window's frame.
    virtual void updateFrame() {}
    /// Takes on the window's title, opacity and size limits, and the cursor.
    virtual void updateProperties() {}
    /// Lets the pointer carry the window until its button is released.
    virtual void beginUserMove() {}
    virtual QWindow* embed() { return nullptr; }
    virtual bool isEmbedded() const { return false; }

    virtual std::shared_ptr<PNScreen> screen() const = 0;
    virtual double scale() const = 0;
    virtual DWPixelRect pixelBounds() const = 0;
    /// False while nothing of it can be seen, as when it is minimized.
    virtual bool isExposed() const = 0;
    /// Has `paint` write `damage` over the last frame, and shows the result.
    virtual void present(const std::vector<DWPixelRect>& damage, const Painter& paint) = 0;
    /// The last frame, if the surface can read it back.
    virtual std::shared_ptr<DWImage> lastFrame() const { return nullptr; }
};
