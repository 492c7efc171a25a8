/*
 * Walks a layer tree from the top down and turns the layers that can be seen into nodes, with
 * values in the window's pixels. Each layer works on a copy of its superlayer's `Place`; its
 * effects are read first, since they change that copy for the looks, contents and sublayers that
 * follow. On the way back up, a node is measured from its children and dropped if it paints
 * nothing. Order numbers, covers and backdrops are shared by the whole walk, which must therefore
 * go in the order of painting.
 */
#include "platform/layers/private/SceneBuilder.h"

#include "platform/graphics/PNImage.h"
#include "platform/layers/LMBackdropLayer.h"
#include "platform/layers/LMContentsProvider.h"
#include "platform/layers/private/Animations.h"
#include "platform/layers/private/BackingStore.h"
#include "platform/layers/private/Geometry.h"
#include "platform/runtime/PNNumbers.h"

#include <algorithm>

namespace lm_detail {

namespace {

/// Painting around anything smaller costs more than painting under it.
constexpr int leastCoverPixelCount = 48 * 48;

// Absorbs the rounding errors that chained and inverted transforms leave behind.
bool isNear(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

/// Sets the place of a picture, on whole pixels if it keeps its size and its orientation.
void position(Picture& picture, DWAffineTransform placement, const DWPixelRect& clip) {
    // Rounding the offset avoids resampling, and the new translation has scales of exactly 1,
    // which `Picture::isUnscaled` tests for without tolerance.
    if (isNear(placement.a, 1) && isNear(placement.b, 0) && isNear(placement.c, 0) && isNear(placement.d, 1)) {
        const DWPixelRect corner = DWPixelRect::nearest({placement.tx, placement.ty, 1, 1});
        placement = DWAffineTransform::translation(corner.x, corner.y);
    }
    picture.placement = placement;
    picture.area = picture.pixelBounds().intersection(clip);
}

/// From the pixels of a picture to the coordinates in which it fills `rect`, upright.
DWAffineTransform filling(const Picture& picture, const DWRect& rect, bool isFlipped) {
    // Stretches the pixels to the size of `rect` with the origin at its top left, then undoes the
    // upright transform to get back to the layer's own coordinates and y direction.
    return DWAffineTransform::scale(rect.width() / picture.width, rect.height() / picture.height)
        .then(uprightTransform(rect, 1, isFlipped).inverted());
}

// An object of neither class has an empty size, for which `placeContents` gives an empty
// rectangle.
DWSize sizeOfImage(const PNObject* contents) {
    if (const auto* image = dynamic_cast<const PNImage*>(contents))
        return image->size();
    const auto* bitmap = dynamic_cast<const DWImage*>(contents);
    return bitmap ? bitmap->size() : DWSize{};
}

LMLayer::Layers inPaintingOrder(LMLayer::Layers layers) {
    // The sort is stable, so sublayers of equal `zPosition` keep their order: z values of 0, 1, 0
    // paint the first, the third, then the second. The list is a copy, and the layer's own order
    // stays as it is.
    const auto isBehind = [](const auto& a, const auto& b) { return a->zPosition() < b->zPosition(); };
    if (!std::is_sorted(layers.begin(), layers.end(), isBehind))
        std::stable_sort(layers.begin(), layers.end(), isBehind);
    return layers;
}

// Needs the children's extents, so it runs after they have been added. The mask is left out, since
// it can take pixels away but not add any.
void measure(Node& node, const DWPixelRect& outerClip) {
    node.body = node.looks.area;
    for (const Picture& picture : node.pictures)
        node.body = node.body.unionWith(picture.area);
    for (const Node& child : node.children)
        node.body = node.body.unionWith(child.extent);
    // A mesh can move what is painted to another place within the frame, so the union of the parts
    // says too little.
    if (node.effects.mesh)
        node.body = node.looks.outline.pixelBounds();
    node.body = node.body.intersection(outerClip);
    node.extent = node.body;
    if (const DWShadow& shadow = node.effects.shadow; node.effects.hasShadow() && !node.body.isEmpty()) {
        // A positive offset height moves the shadow up, while y points down in pixels. With an
        // offset of (0, 4) and a blur of 10, a body from y = 100 to 200 has a shade from 86 to
        // 206, and an extent from 86 to 206.
        const DWRect shade = node.body.rect().offsetBy(shadow.offset.width, -shadow.offset.height);
        node.extent = node.body.unionWith(DWPixelRect::enclosing(shade.insetBy(-shadow.blurRadius, -shadow.blurRadius)))
                          .intersection(outerClip);
    }
}

} // namespace

// A whole size is not enough. Edges at 10.5 and 20.5 are 10 apart, but the enclosing pixels run
// from 10 to 21, which is 11, so the outline is not aligned.
bool Outline::isPixelAligned() const {
    const DWRect pixels = transform.apply(rect);
    return transform.isAxisAligned() && isNear(pixels.width(), pixelBounds().width) &&
           isNear(pixels.height(), pixelBounds().height);
}

SceneBuilder::SceneBuilder(const DWPixelRect& bounds, double scale, bool isForWindow)
    : _scene{bounds}, _scale(scale), _isForWindow(isForWindow) {}

Scene SceneBuilder::sceneForWindow(LMLayer& root, const DWPixelRect& bounds, double scale) {
    SceneBuilder builder(bounds, scale, true);
    // The negative scale and the height turn the root's y, which points up, into pixel rows
    // counted from the top.
    builder.addLayer(root, {{scale, 0, 0, -scale, 0, bounds.rect().height()}, bounds}, builder._scene.roots);
    return std::move(builder._scene);
}

Scene SceneBuilder::sceneForSnapshot(LMLayer& layer, double scale) {
    const DWAffineTransform transform = uprightTransform(layer.bounds(), scale, layer.isFlipped());
    const DWPixelRect bounds = DWPixelRect::enclosing(transform.apply(layer.bounds()));
    SceneBuilder builder(bounds, scale, false);
    // Skips `addLayer`, so the layer's own position, transform and hiddenness play no part, and a
    // hidden layer can still be captured. Its sublayers go the usual way.
    builder.addPlacedLayer(layer, {transform, bounds, layer.isFlipped(), layer.colorScheme()},
                           layer.presented("opacity", layer._opacity), builder._scene.roots);
    return std::move(builder._scene);
}

void SceneBuilder::addLayer(LMLayer& layer, const Place& outer, std::vector<Node>& nodes) {
    layer._hasBeenShown |= _isForWindow;
    // A number rather than a flag, as hiding can be animated: an opacity of 0.8 at a hiddenness of
    // 0.25 gives 0.6.
    const double hiddenness = layer.presented<double>("hidden", layer._isHidden);
    // Comes before the return for zero opacity, so that a layer which is still invisible at the
    // start of a fade keeps the frames coming. Other animations of a fully hidden layer do not.
    if (layer._animations && !layer._animations->isEmpty() && (hiddenness < 1 || layer.isAnimatingKey("hidden")))
        _scene.isAnimating = true;
    const double opacity = PNClamp(layer.presented("opacity", layer._opacity) * (1 - hiddenness), 0, 1);
    if (opacity == 0)
        return;

    Place place = outer;
    place.isFlipped = layer._isFlipped.value_or(outer.isFlipped);
    place.scheme = layer._colorScheme.value_or(outer.scheme);
    Geometry geometry{layer.presented("bounds", layer._bounds), layer.presented("position", layer._position),
                      layer.presented("anchorPoint", layer._anchorPoint),
                      layer.presented("transform", layer._transform), place.isFlipped != outer.isFlipped};
    // The rotation comes before the layer's own transform, and `toSuperlayer` has put the anchor
    // at the origin by then, so the layer turns about its anchor point.
    if (const double angle = layer.presented(rotationKey, 0.0); angle != 0)
        geometry.transform = DWAffineTransform::rotation(angle).then(geometry.transform);
    place.transform = geometry.toSuperlayer().then(outer.transform);
    // The transform is inverted further on, which a flattened layer, with a determinant of 0, does
    // not allow. Infinite and NaN values are turned away too; the sublayers go with the layer.
    if (std::isnormal(place.transform.determinant()) && std::isfinite(place.transform.tx + place.transform.ty))
        addPlacedLayer(layer, place, opacity, nodes);
}

void SceneBuilder::addPlacedLayer(LMLayer& layer, Place place, double opacity, std::vector<Node>& nodes) {
    // Displaying comes before any value is read, so that what it changes in the layer still gets
    // into this frame.
    layer.callDisplayIfNeeded();
    // Kept from before `readEffects` narrows the clip to the layer: the shadow falls outside the
    // layer's bounds and is cut by the superlayer's clip alone.
    const DWPixelRect outerClip = place.clip;
    Node node{&layer, _nextOrder};
    // Each layer takes two numbers, one for its background and one for its pictures, so a cover
    // made by the pictures can hide the background beneath them.
    _nextOrder += 2;
    // Has to be set before `readEffects`, which compares all the effects with the defaults to
    // decide whether the layer can cover.
    node.effects.opacity = opacity;
    node.looks.outline = {snapped(layer.presented("bounds", layer._bounds), place.transform),
                          layer.presented("cornerRadius", layer._cornerRadius), place.transform};
    readEffects(layer, node, place);
    if (place.clip.isEmpty())
        return;

    readLooks(layer, node, place);
    if (layer._contentsProvider)
        readProvidedContents(layer, node, place);
    else
        readContents(layer, node, place);
    readDrawing(layer, node, place);
    node.children.reserve(layer._sublayers.size());
    for (const auto& sublayer : inPaintingOrder(layer._sublayers))
        addLayer(*sublayer, place, node.children);
    if (const auto mask = layer._mask) {
        // The mask is painted into a bitmap of its own, where a backdrop would find nothing to
        // blur. `canCover` is already false, because `hasMaskLayer` counts as an effect.
        place.isOffscreen = true;
        addLayer(*mask, place, node.mask);
    }

    measure(node, outerClip);
    if (!node.extent.isEmpty())
        nodes.push_back(std::move(node));
}

void SceneBuilder::readEffects(LMLayer& layer, Node& node, Place& place) const {
    Effects& effects = node.effects;
    const Outline& outline = node.looks.outline;
    const auto* backdrop = dynamic_cast<const LMBackdropLayer*>(&layer);
    // A backdrop clips its sublayers even without `masksToBounds`.
    if (layer._masksToBounds || backdrop) {
        place.clip = place.clip.intersection(outline.pixelBounds());
        // For square corners on whole pixels the narrowed clip does all the work, and the costlier
        // masking is spared.
        if (outline.radius > 0 || !outline.isPixelAligned())
            effects.cut = outline;
    }
    if (backdrop && backdrop->maskImage())
        effects.maskImage = pictureOf(backdrop->maskImage(), outline.rect, place);
    effects.hasMaskLayer = layer._mask != nullptr;

    if (const DWShadow& shadow = layer._shadow; shadow.color != PNColor::clearColor()) {
        effects.shadow = {shadow.color.resolved(place.scheme),
                          {shadow.offset.width * _scale, shadow.offset.height * _scale},
                          std::fmax(shadow.blurRadius, 0) * _scale};
    }
    // The mesh moves upright columns sideways, so it is left out for a layer that is rotated or
    // mirrored from left to right.
    if (place.transform.isAxisAligned() && place.transform.a > 0)
        effects.mesh = layer.presented("meshTransform", layer._meshTransform);
    if (effects.mesh) {
        // Columns that lie outside the clip may be moved into it.
        const DWPixelRect frame = outline.pixelBounds();
        place.clip = frame.intersection({frame.x, place.clip.y, frame.width, place.clip.height});
        place.isOffscreen = true;
    }
    // A cover keeps what is behind it from being painted, but through a group that is faded,
    // masked or warped those pixels may still show. The sublayers inherit this.
    if (effects != Effects{})
        place.canCover = false;
}

void SceneBuilder::readLooks(LMLayer& layer, Node& node, const Place& place) {
    Looks& looks = node.looks;
    looks.background = layer.presented("backgroundColor", layer._backgroundColor).resolved(place.scheme);
    looks.borderWidth = layer.presented("borderWidth", layer._borderWidth);
    if (looks.borderWidth > 0)
        looks.border = layer.presented("borderColor", layer._borderColor).resolved(place.scheme);
    // Offscreen there is nothing behind the layer, so the radius stays 0 and just the background
    // colour is painted.
    if (const auto* backdrop = dynamic_cast<const LMBackdropLayer*>(&layer); backdrop && !place.isOffscreen)
        looks.blurRadius = std::fmax(layer.presented("blurRadius", backdrop->blurRadius()), 0) * _scale;

    if (looks.background.alpha() > 0 || looks.border.alpha() > 0 || looks.blurRadius > 0)
        looks.area = looks.outline.pixelBounds().intersection(place.clip);
    // Noted before the sublayers are read, so that `addCover` finds it for everything painted
    // later. A blurring layer adds no cover for its background, since it needs the pixels behind
    // it.
    if (looks.blurRadius > 0)
        _backdrops.push_back(looks.area);
    else if (place.canCover && looks.background.alpha() >= 1 && looks.outline.radius == 0 &&
             looks.outline.isPixelAligned())
        addCover(node.order, looks.area);
}

void SceneBuilder::readContents(LMLayer& layer, Node& node, const Place& place) {
    // Stays 1 without a cross-fade, and then the former contents are not looked up. At 0.5 the
    // former contents get 1 - 0.0625 = 0.9375 with the new ones at 0.5 above, which together hide
    // about 97% of what is behind; 0.5 for both would hide 75%. With no new contents the former
    // ones simply fade out.
    const double fade = layer.presented(contentsFadeKey, 1.0);
    // Under opaque new contents, the former ones stay whole for most of the time, so that nothing shows through.
    if (const auto animation = fade < 1 ? layer.animationForKey("contents") : nullptr)
        addImage(animation->valueForKey("contents").as<std::shared_ptr<PNObject>>(),
                 1 - (layer._contents ? std::pow(fade, 4) : fade), layer, node, place);
    addImage(layer._contents, fade, layer, node, place);
}

void SceneBuilder::addImage(const std::shared_ptr<PNObject>& image, double opacity, LMLayer& layer, Node& node,
                            const Place& place) const {
    if (!image)
        return;
    const Outline& outline = node.looks.outline;
    const DWRect rect = placeContents(sizeOfImage(image.get()), outline.rect, layer._contentsGravity);
    // Just the current contents can be reduced, as the layer has one `_reducedContents`, which
    // belongs to them. Former contents in a cross-fade are drawn as they are.
    const auto bitmap = image == layer._contents ? std::dynamic_pointer_cast<DWImage>(image) : nullptr;
    // Both sides must be larger. At scale 2, a 100 x 100 rectangle has 200 x 200 pixels: a bitmap
    // of 400 x 300 is reduced, one of 400 x 150 is not.
    const bool isReduced =
        bitmap && bitmap->width() > rect.width() * _scale && bitmap->height() > rect.height() * _scale;
    if (isReduced && !layer._reducedContents)
        layer._reducedContents = PNImage::imageWithDWImage(bitmap);
    if (auto picture = pictureOf(isReduced ? layer._reducedContents : image, snapped(rect, place.transform), place)) {
        // Centred or filling contents can be larger than the layer, and are cut at its edges here.
        picture->area = picture->area.intersection(outline.pixelBounds());
        picture->opacity = opacity;
        node.pictures.push_back(std::move(*picture));
    }
}

std::optional<Picture> SceneBuilder::pictureOf(const std::shared_ptr<PNObject>& image, const DWRect& rect,
                                               const Place& place) const {
    auto bitmap = std::dynamic_pointer_cast<DWImage>(image);
    // A `PNImage` is rendered for this size, scale and color scheme; a plain bitmap is taken as it
    // is and stretched by its placement.
    if (const auto* scalable = dynamic_cast<const PNImage*>(image.get()))
        bitmap = scalable->rendered(rect.size, _scale, place.scheme);
    if (!bitmap || rect.isEmpty())
        return std::nullopt;
    // The pointer refers to the pixels but shares ownership of the whole bitmap, which therefore
    // lives as long as the picture.
    Picture picture{{bitmap, &bitmap->pixels()}, nullptr, bitmap->width(), bitmap->height()};
    position(picture, filling(picture, rect, place.isFlipped).then(place.transform), place.clip);
    return picture;
}

void SceneBuilder::readProvidedContents(LMLayer& layer, Node& node, const Place& place) {
    const Outline& outline = node.looks.outline;
    const DWRect rect = placeContents(layer._contentsProvider->contentsSize(), outline.rect, layer._contentsGravity);
    const DWAffineTransform upright = uprightTransform(rect, 1, place.isFlipped).inverted().then(place.transform);
    // Upright contents can be drawn straight into the window's pixels. Rotated or mirrored ones
    // get a bitmap of the layer's size in points times the scale, which the placement then turns.
    const bool isUpright = upright.isAxisAligned() && upright.a > 0 && upright.d > 0;
    const DWPixelRect destination = DWPixelRect::nearest(
        isUpright ? place.transform.apply(rect) : DWAffineTransform::scale(_scale, _scale).apply(rect));
    if (rect.isEmpty() || destination.isEmpty())
        return;

    Picture picture{nullptr, layer._contentsProvider, destination.width, destination.height};
    position(picture,
             isUpright ? DWAffineTransform::translation(destination.x, destination.y)
                       : filling(picture, rect, place.isFlipped).then(place.transform),
             place.clip.intersection(outline.pixelBounds()));
    // A snapshot leaves the note in place; otherwise the window's next frame would miss the
    // change.
    if (_isForWindow && std::exchange(layer._providedContentsChanged, false))
        node.changedArea = picture.area;
    // One above the background's number, so it hides this layer's own background but not the
    // picture itself.
    if (place.canCover && isUpright)
        addCover(node.order + 1, picture.area);
    node.pictures.push_back(std::move(picture));
    _scene.providingLayers.push_back(PNRetain(&layer));
}

void SceneBuilder::readDrawing(LMLayer& layer, Node& node, const Place& place) const {
    if (!layer._backingStore)
        return;
    // While a value that the drawing depends on is animated, the old pixels are wrong in every
    // frame and are all drawn again.
    if (layer._animations && !layer._animations->isEmpty())
        for (const std::string_view key : layer.drawnKeys())
            if (layer.isAnimatingKey(key))
                layer._backingStore->invalidate();
    layer.updateBackingStore(place.transform, _scale);
    // Looked up after the update and tested again, so that no pointer from before it is used.
    BackingStore* store = layer._backingStore.get();
    if (!store || !store->bitmap())
        return;

    // While the bounds are animated, what was drawn for the final ones is stretched.
    DWAffineTransform placement = store->format().transform.inverted();
    // Moves the final bounds to the origin, scales them, and moves them to the presented ones.
    // Bounds that grow from 100 to 200 wide and are now at 150 show the bitmap, drawn for 200, at
    // 0.75 of its width.
    if (const DWRect from = layer._bounds, to = layer.presented("bounds", from);
        to != from && !layer.drawsThroughTransform())
        placement = placement.then(DWAffineTransform::translation(-from.minX(), -from.minY()))
                        .then({to.width() / from.width(), 0, 0, to.height() / from.height(), to.minX(), to.minY()});
    const auto& bitmap = store->bitmap();
    Picture picture{{bitmap, &bitmap->pixels()}, nullptr, bitmap->width(), bitmap->height()};
    position(picture, placement.then(place.transform), place.clip);
    if (const DWPixelRect changed = _isForWindow ? store->takeChanges() : DWPixelRect{}; !changed.isEmpty()) {
        // Changed pixels map one to one when unscaled. Under a scale or a rotation they may also
        // affect their neighbours, so the whole picture counts as changed.
        const DWPixelRect area =
            picture.isUnscaled() ? DWPixelRect::enclosing(picture.placement.apply(changed.rect())) : picture.area;
        node.changedArea = node.changedArea.unionWith(area.intersection(picture.area));
    }
    node.pictures.push_back(std::move(picture));
}

void SceneBuilder::addCover(int order, const DWPixelRect& area) {
    // A backdrop spreads what is behind it, also where the backdrop is covered itself.
    const bool isOverBackdrop = std::any_of(_backdrops.begin(), _backdrops.end(),
                                            [&](const DWPixelRect& backdrop) { return backdrop.intersects(area); });
    // An area of 100 x 20 has 2000 pixels, fewer than the 2304 needed. `_backdrops` holds just
    // those met so far, which are the ones painted before this cover.
    if (area.width * area.height >= leastCoverPixelCount && !isOverBackdrop)
        _scene.covers.push_back({order, area});
}

bool SceneBuilder::isUnscaled(const DWAffineTransform& transform) const {
    // The absolute values let mirrored axes through: in a window, a layer whose y points up has a
    // `d` of minus the scale.
    return transform.isAxisAligned() && isNear(std::abs(transform.a), _scale) && isNear(std::abs(transform.d), _scale);
}

// Edges go to whole pixels, to be crisp; but not under a scale, where they would jitter as it is animated.
DWRect SceneBuilder::snapped(const DWRect& rect, const DWAffineTransform& transform) const {
    // At scale 2, an edge at 10.3 falls on pixel 20.6, goes to 21, and comes back as 10.5.
    if (rect.isEmpty() || !isUnscaled(transform))
        return rect;
    return transform.inverted().apply(DWPixelRect::nearest(transform.apply(rect)).rect());
}

} // namespace lm_detail
