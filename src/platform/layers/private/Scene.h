#pragma once

#include "platform/graphics/DWBitmap.h"
#include "platform/graphics/DWContext.h"
#include "platform/layers/LMMeshTransform.h"

class LMContentsProvider;
class LMLayer;

// A scene is a layer tree as it looks in one frame: plain values, in the window's pixels, without the layers that
// cannot be seen. `SceneBuilder` makes it, `findDamage` compares it with the one before, and `paintScene` paints it.

namespace lm_detail {

/// A rectangle with rounded corners.
struct Outline {
    DWPath path() const { return DWPath::roundedRect(rect, radius).applying(transform); }
    DWPixelRect pixelBounds() const {
        return rect.isEmpty() ? DWPixelRect{} : DWPixelRect::enclosing(transform.apply(rect));
    }
    /// Whether the edges of the rectangle lie between pixels.
    bool isPixelAligned() const;

    bool operator==(const Outline&) const = default;

    DWRect rect;
    double radius = 0;
    DWAffineTransform transform;
};

/// A bitmap, or a provider's picture, in its place.
struct Picture {
    DWPixelRect pixelBounds() const { return DWPixelRect::enclosing(placement.apply(DWRect(0, 0, width, height))); }
    /// Whether each of its pixels is one of the window's.
    bool isUnscaled() const { return placement.isAxisAligned() && placement.a == 1 && placement.d == 1; }

    bool operator==(const Picture&) const = default;

    /// Being owned, a bitmap cannot be mistaken for a later one at the same address.
    std::shared_ptr<const DWPixelBuffer> pixels;
    LMContentsProvider* provider = nullptr;
    int width = 0;
    int height = 0;
    /// From its pixels to the window's.
    DWAffineTransform placement;
    /// What it paints of the window.
    DWPixelRect area;
    double opacity = 1;
};

/// What a layer itself paints, beside its pictures.
struct Looks {
    bool operator==(const Looks&) const = default;

    Outline outline;
    /// What the background and the border paint of the window. Empty without them.
    DWPixelRect area;
    PNColor background;
    PNColor border;
    double borderWidth = 0;
    /// In pixels.
    double blurRadius = 0;
};

/// What is done to a layer and its sublayers as a whole.
struct Effects {
    bool hasShadow() const { return shadow.color.alpha() > 0; }
    /// Whether a change in one place can show in another.
    bool spreadChanges() const { return hasShadow() || mesh; }

    bool operator==(const Effects&) const = default;

    double opacity = 1;
    /// Set only where clipping to whole pixels is not enough.
    std::optional<Outline> cut;
    std::optional<Picture> maskImage;
    bool hasMaskLayer = false;
    std::optional<LMMeshTransform> mesh;
    /// In pixels.
    DWShadow shadow;
};

struct Node {
    /// Only ever compared: the layer may be gone.
    const LMLayer* identity = nullptr;
    /// The place of the background in the order of painting. The pictures have the next one.
    int order = 0;
    Looks looks;
    std::vector<Picture> pictures;
    /// Where a picture is the same object as in the last frame, with other pixels.
    DWPixelRect changedArea;
    Effects effects;
    /// None or one.
    std::vector<Node> mask;
    std::vector<Node> children;
    /// What the node and its children paint, without and with the shadow.
    DWPixelRect body;
    DWPixelRect extent;

    /// Made when first painted, and handed on from frame to frame while they stay right.
    DWBitmap blurredBackdrop;
    DWBitmap shadowBitmap;
};

/// An area that something covers completely, so that nothing before it need be painted there.
struct Cover {
    int order;
    DWPixelRect area;
};

struct Scene {
    DWPixelRect bounds;
    /// None or one.
    std::vector<Node> roots;
    std::vector<Cover> covers;
    /// Keeps the providers alive until the scene has been painted.
    std::vector<std::shared_ptr<LMLayer>> providingLayers;
    bool isAnimating = false;
};

/// Where `scene` differs from `former`, in rectangles that do not overlap. Moves the bitmaps that are still right over.
std::vector<DWPixelRect> findDamage(Scene& former, Scene& scene);

/// A backdrop that has no bitmap yet must lie wholly inside `area` or wholly outside it, as `findDamage` arranges.
void paintScene(Scene& scene, const DWPixelBuffer& pixels, const DWPixelRect& area);

} // namespace lm_detail
