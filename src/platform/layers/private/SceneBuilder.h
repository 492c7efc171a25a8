#pragma once

#include "platform/layers/private/Scene.h"

class PNObject;

namespace lm_detail {

/// Reads a layer tree, as its animations present it now, into a scene. Layers that need display are drawn on the way.
class SceneBuilder {
public:
    /// The root's frame is in points from the bottom left of `bounds`. Takes the layers' notes of what has changed.
    static Scene sceneForWindow(LMLayer& root, const DWPixelRect& bounds, double scale);
    /// The layer's own bounds fill the scene.
    static Scene sceneForSnapshot(LMLayer& layer, double scale);

private:
    /// What a layer takes over from its superlayer.
    struct Place {
        /// To the window's pixels.
        DWAffineTransform transform;
        DWPixelRect clip;
        bool isFlipped = false;
        DWColorScheme scheme = DWColorScheme::Light;
        /// No effect above lets what is behind show through.
        bool canCover = true;
        /// Painted into a bitmap of its own, with nothing behind it.
        bool isOffscreen = false;
    };

    SceneBuilder(const DWPixelRect& bounds, double scale, bool isForWindow);

    void addLayer(LMLayer& layer, const Place& outer, std::vector<Node>& nodes);
    void addPlacedLayer(LMLayer& layer, Place place, double opacity, std::vector<Node>& nodes);
    void readEffects(LMLayer& layer, Node& node, Place& place) const;
    void readLooks(LMLayer& layer, Node& node, const Place& place);
    void readContents(LMLayer& layer, Node& node, const Place& place);
    void readProvidedContents(LMLayer& layer, Node& node, const Place& place);
    void readDrawing(LMLayer& layer, Node& node, const Place& place) const;
    void addImage(const std::shared_ptr<PNObject>& image, double opacity, LMLayer& layer, Node& node,
                  const Place& place) const;
    std::optional<Picture> pictureOf(const std::shared_ptr<PNObject>& image, const DWRect& rect,
                                     const Place& place) const;
    void addCover(int order, const DWPixelRect& area);

    bool isUnscaled(const DWAffineTransform& transform) const;
    DWRect snapped(const DWRect& rect, const DWAffineTransform& transform) const;

    Scene _scene;
    double _scale;
    bool _isForWindow;
    int _nextOrder = 0;
    std::vector<DWPixelRect> _backdrops;
};

} // namespace lm_detail
