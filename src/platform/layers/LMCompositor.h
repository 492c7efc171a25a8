#pragma once

#include "platform/graphics/DWPixelBuffer.h"

#include <functional>
#include <memory>
#include <vector>

class DWImage;
class LMLayer;

/// Paints a layer tree into a window's pixels, and after the first frame only what has changed. Main thread.
///
/// A frame takes two calls, since a window must know what will be painted before it hands out its pixels:
///
///     const auto frame = compositor.prepareFrame(width, height, scale);
///     if (!frame.damage.empty())
///         compositor.paint(pixelsFor(frame.damage));
///     if (frame.isAnimating)
///         scheduleFrameAtNextRefresh();
///
/// The root layer's frame is in points from the bottom left of the pixels. Where no layer paints, they are clear.
class LMCompositor {
public:
    struct Frame {
        /// The pixels that `paint` will write. The rectangles do not overlap.
        std::vector<DWPixelRect> damage;
        /// An animation that can be seen is running, so another frame should follow at the next refresh.
        bool isAnimating = false;
    };

    /// `requestFrame` is called at the first change after each frame. It should only note that one is due.
    explicit LMCompositor(std::function<void()> requestFrame = {});
    LMCompositor(const LMCompositor&) = delete;
    LMCompositor& operator=(const LMCompositor&) = delete;
    ~LMCompositor();

    const std::shared_ptr<LMLayer>& rootLayer() const { return _rootLayer; }
    void setRootLayer(std::shared_ptr<LMLayer> layer);
    /// Whether the window can be seen, which layers learn as `isOnScreen`. False at first.
    bool isVisible() const { return _isVisible; }
    void setVisible(bool isVisible);
    double scale() const { return _scale; }
    /// Lets layers know their scale before the first frame.
    void setScale(double scale);

    /// Whether anything has changed since the last frame, or was animating in it.
    bool needsFrame() const { return _needsFrame || _isAnimating; }
    /// The pixels no longer hold the last frame: the next one paints all of them, as it does after a change of size.
    void invalidate();

    /// Lays out and displays the layers that need it, and finds what has changed. The size is in pixels.
    Frame prepareFrame(int width, int height, double scale);
    /// Paints the damage of the frame just prepared, over the pixels of the one before.
    void paint(const DWPixelBuffer& pixels);

    /// A picture of a layer's bounds with all below it, as it is presented now. The layer may be in a window.
    static std::shared_ptr<DWImage> snapshot(LMLayer& layer, double scale = 1);

private:
    friend class LMLayer;
    struct Scenes;

    void setNeedsFrame();
    void setNeedsLayout();

    std::function<void()> _requestFrame;
    std::shared_ptr<LMLayer> _rootLayer;
    std::unique_ptr<Scenes> _scenes;
    double _scale = 1;
    bool _isVisible = false;
    bool _needsFrame = false;
    bool _needsLayout = false;
    bool _isAnimating = false;
};
