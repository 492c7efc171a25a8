/*
 * Turns a layer tree into frames in two steps. `prepareFrame` runs layout, builds a scene and
 * compares it with the last one to find the damage; `paint` then draws just that damage and uses
 * it up. Changes in between arrive through `setNeedsFrame` and `setNeedsLayout`, which call the
 * owner back once per frame at most. The kept scene must match what the window's pixels hold, and
 * `invalidate` is the way to say that it does not.
 */
#include "platform/layers/LMCompositor.h"

#include "platform/graphics/DWImage.h"
#include "platform/layers/LMLayer.h"
#include "platform/layers/private/SceneBuilder.h"

using lm_detail::Scene;
using lm_detail::SceneBuilder;

// Keeps layers that go on invalidating each other's layout from holding up a frame without end.
constexpr int mostLayoutPassCount = 8;

struct LMCompositor::Scenes {
    /// The frame that was prepared last, and what of it has not been painted yet.
    Scene latest;
    std::vector<DWPixelRect> damage;
};

LMCompositor::LMCompositor(std::function<void()> requestFrame)
    : _requestFrame(std::move(requestFrame)), _scenes(std::make_unique<Scenes>()) {}

LMCompositor::~LMCompositor() {
    // Comes first because letting go of the root layer asks for a frame, and the owner should not
    // be called while this is being destroyed.
    _requestFrame = nullptr;
    setRootLayer(nullptr);
}

void LMCompositor::setRootLayer(std::shared_ptr<LMLayer> layer) {
    if (layer == _rootLayer)
        return;
    if (const auto former = std::exchange(_rootLayer, layer)) {
        former->_compositor = nullptr;
        former->updateInheritedState();
    }
    if (layer) {
        // A layer is the root of one compositor at most and has no superlayer while it is one, so
        // it leaves both former places before it joins here. `layer` is held by value and survives
        // that.
        if (layer->_compositor)
            layer->_compositor->setRootLayer(nullptr);
        layer->detach();
        layer->_compositor = this;
        layer->updateInheritedState();
    }
    setNeedsLayout();
}

void LMCompositor::setVisible(bool isVisible) {
    if (std::exchange(_isVisible, isVisible) != isVisible && _rootLayer)
        _rootLayer->updateInheritedState();
}

void LMCompositor::setScale(double scale) {
    // Written as a negation so that NaN is turned away along with 0 and negative scales.
    if (!(scale > 0) || std::exchange(_scale, scale) == scale)
        return;
    if (_rootLayer)
        _rootLayer->updateInheritedState();
    invalidate();
}

void LMCompositor::invalidate() {
    // No real frame has empty bounds, so the next one counts as a change of size.
    _scenes->latest.bounds = {};
    setNeedsFrame();
}

void LMCompositor::setNeedsFrame() {
    if (!std::exchange(_needsFrame, true) && _requestFrame)
        _requestFrame();
}

void LMCompositor::setNeedsLayout() {
    _needsLayout = true;
    setNeedsFrame();
}

LMCompositor::Frame LMCompositor::prepareFrame(int width, int height, double scale) {
    // What layout changes goes into this frame; what changes while layers are displayed asks for the next one.
    _needsFrame = true;
    setScale(scale);
    // Damage left over means that the last frame was never painted. The pixels are then older than
    // the kept scene, and a comparison with it would miss changes.
    if (!_scenes->damage.empty())
        invalidate();
    // This copy keeps the tree alive should layout replace the root layer.
    const auto root = _rootLayer;
    // One layer's layout may ask for that of another, which the pass has left behind.
    for (int pass = 0; root && pass < mostLayoutPassCount && std::exchange(_needsLayout, false); ++pass)
        root->layoutIfNeeded();
    // Cleared before the scene is built, so that a change made during display sets it again and
    // calls for another frame.
    _needsFrame = false;

    const DWPixelRect bounds{0, 0, width, height};
    Scene scene = root ? SceneBuilder::sceneForWindow(*root, bounds, _scale) : Scene{bounds};
    _scenes->damage = findDamage(_scenes->latest, scene);
    if (_scenes->damage.empty())
        scene.providingLayers.clear();
    _isAnimating = scene.isAnimating;
    _scenes->latest = std::move(scene);
    return {_scenes->damage, _isAnimating};
}

void LMCompositor::paint(const DWPixelBuffer& pixels) {
    // Taking the damage out tells the next `prepareFrame` that this frame has reached the pixels.
    for (const DWPixelRect& area : std::exchange(_scenes->damage, {}))
        paintScene(_scenes->latest, pixels, area);
    _scenes->latest.providingLayers.clear();
}

// Uses a scene and a bitmap of its own, so the damage and the kept scene of a window that shows
// the layer are left alone.
std::shared_ptr<DWImage> LMCompositor::snapshot(LMLayer& layer, double scale) {
    layer.layoutIfNeeded();
    Scene scene = SceneBuilder::sceneForSnapshot(layer, scale);
    DWBitmap bitmap(scene.bounds.width, scene.bounds.height);
    paintScene(scene, bitmap.pixels(), scene.bounds);
    return DWImage::imageWithBitmap(std::move(bitmap));
}
