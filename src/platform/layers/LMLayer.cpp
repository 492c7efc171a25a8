/*
 * Holds a layer's properties, makes them reachable by key and works out its geometry. Setters go
 * through `assignAnimated` or `assignIfChanged` under the property's key, and `propertyDidChange`
 * decides from that key whether layout, inherited state or the drawing is out of date. Orientation
 * and colour scheme are looked up through the superlayers when they are not set here, and
 * transforms are chained along the same path up to the root.
 */
#include "platform/layers/LMLayer.h"

#include "platform/layers/private/Animations.h"
#include "platform/layers/private/BackingStore.h"
#include "platform/layers/private/Geometry.h"
#include "platform/runtime/PNNumbers.h"

#include <algorithm>

LMLayer::LMLayer() = default;

// Sublayers and the mask are shared and may outlive this layer, so their pointers back to it are
// cleared.
LMLayer::~LMLayer() {
    for (const auto& sublayer : _sublayers)
        sublayer->_superlayer = nullptr;
    if (_mask)
        _mask->_superlayer = nullptr;
}

// The names must be the ones the setters report, since `propertyDidChange`, `drawnKeys` and
// animations compare them as text. A key without a setter can only be read.
void LMLayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("name", &Self::name, &Self::setName);
    keys.add("onScreen", &Self::isOnScreen);
    keys.add("contentsScale", &Self::contentsScale);

    keys.add("bounds", &Self::bounds, &Self::setBounds);
    keys.add("position", &Self::position, &Self::setPosition);
    keys.add("anchorPoint", &Self::anchorPoint, &Self::setAnchorPoint);
    keys.add("zPosition", &Self::zPosition, &Self::setZPosition);
    keys.add("transform", &Self::transform, &Self::setTransform);
    // The frame is not stored but worked out from these four, so a change of one of them changes
    // it as well.
    keys.add("frame", &Self::frame, &Self::setFrame).dependsOn("bounds", "position", "anchorPoint", "transform");
    keys.add("flipped", &Self::isFlipped, &Self::setFlipped);
    keys.add("meshTransform", &Self::meshTransform, &Self::setMeshTransform);

    keys.add("hidden", &Self::isHidden, &Self::setHidden);
    keys.add("opacity", &Self::opacity, &Self::setOpacity);
    keys.add("backgroundColor", &Self::backgroundColor, &Self::setBackgroundColor);
    keys.add("cornerRadius", &Self::cornerRadius, &Self::setCornerRadius);
    keys.add("borderWidth", &Self::borderWidth, &Self::setBorderWidth);
    keys.add("borderColor", &Self::borderColor, &Self::setBorderColor);
    keys.add("shadow", &Self::shadow, &Self::setShadow);
    keys.add("masksToBounds", &Self::masksToBounds, &Self::setMasksToBounds);
    keys.add("mask", &Self::mask, &Self::setMask);
    keys.add("colorScheme", &Self::colorScheme, &Self::setColorScheme);
    keys.add("contents", &Self::contents, &Self::setContents);
    keys.add("contentsGravity", &Self::contentsGravity, &Self::setContentsGravity);
}

// Each change asks for a frame; the tests add what that frame must do first. New bounds call for
// layout, `hidden` alters state that is passed down the tree, and a key that the layer draws with
// makes its drawing stale.
void LMLayer::propertyDidChange(std::string_view key) {
    if (key == "bounds")
        setNeedsLayout();
    if (key == "hidden")
        updateInheritedState();
    if (const auto keys = drawnKeys(); std::find(keys.begin(), keys.end(), key) != keys.end())
        setNeedsRedraw();
    setNeedsFrame();
}

// Geometry

void LMLayer::setBounds(DWRect bounds) {
    assignAnimated("bounds", _bounds, bounds);
}

void LMLayer::setPosition(DWPoint position) {
    assignAnimated("position", _position, position);
}

void LMLayer::setAnchorPoint(DWPoint point) {
    assignAnimated("anchorPoint", _anchorPoint, point);
}

void LMLayer::setZPosition(double position) {
    // NaN compares false with every number and could not be put in order, so it becomes 0.
    if (assignIfChanged("zPosition", _zPosition, std::isnan(position) ? 0 : position))
        setNeedsFrame();
}

void LMLayer::setTransform(LMTransform3D transform) {
    assignAnimated("transform", _transform, transform);
}

DWRect LMLayer::frame() const {
    return transformToSuperlayer().apply(_bounds);
}

// Stores no frame but finds the position and size that lead to it. With the anchor point at (0.5,
// 0.5), a frame at (10, 20) of size 100 by 40 gives the position (60, 40). The bounds keep their
// origin, and the transform plays no part, so `frame` returns the same rectangle only while the
// transform leaves it in place.
void LMLayer::setFrame(DWRect frame) {
    setPosition(frame.origin + DWPoint{_anchorPoint.x * frame.width(), _anchorPoint.y * frame.height()});
    setBounds({_bounds.origin, frame.size});
}

// The layer's own setting wins, then that of the nearest superlayer that has one; without any it
// is false.
bool LMLayer::isFlipped() const {
    return _isFlipped ? *_isFlipped : _superlayer && _superlayer->isFlipped();
}

void LMLayer::setFlipped(bool isFlipped) {
    // Once set, even to the value it inherited, the layer no longer follows its superlayer.
    if (assignIfChanged("flipped", _isFlipped, isFlipped))
        setNeedsFrame();
}

void LMLayer::setMeshTransform(std::optional<LMMeshTransform> mesh) {
    if (assignIfChanged("meshTransform", _meshTransform, std::move(mesh)))
        setNeedsFrame();
}

LMTransform3D LMLayer::transformToSuperlayer() const {
    // Only a difference from the superlayer turns the content over. A flipped layer in a flipped
    // superlayer needs nothing, as the superlayer's own transform has done it already.
    const bool turnsOver = isFlipped() != (_superlayer && _superlayer->isFlipped());
    return lm_detail::Geometry{_bounds, _position, _anchorPoint, _transform, turnsOver}.toSuperlayer();
}

// Includes the root's own step, so the result is in the space that the root's frame is given in.
LMTransform3D LMLayer::transformToRoot() const {
    return _superlayer ? transformToSuperlayer().then(_superlayer->transformToRoot()) : transformToSuperlayer();
}

// Goes up to the root's surroundings and down again into `layer`, which therefore has to be in the
// same tree. A null `layer` stops at the top.
DWRect LMLayer::convertRectToLayer(const DWRect& rect, const LMLayer* layer) const {
    return transformToRoot().then(layer ? layer->transformToRoot().inverted() : LMTransform3DIdentity).apply(rect);
}

// Looks

void LMLayer::setHidden(bool isHidden) {
    assignAnimated("hidden", _isHidden, isHidden);
}

void LMLayer::setOpacity(double opacity) {
    // An opacity of 1.5 is kept as 1, and one of -0.2 as 0.
    assignAnimated("opacity", _opacity, PNClamp(opacity, 0, 1));
}

void LMLayer::setBackgroundColor(PNColor color) {
    assignAnimated("backgroundColor", _backgroundColor, color);
}

void LMLayer::setCornerRadius(double radius) {
    // `fmax` passes over NaN, so both -3 and NaN end up as 0. The border width below relies on the
    // same.
    assignAnimated("cornerRadius", _cornerRadius, std::fmax(radius, 0));
}

void LMLayer::setBorderWidth(double width) {
    assignAnimated("borderWidth", _borderWidth, std::fmax(width, 0));
}

void LMLayer::setBorderColor(PNColor color) {
    assignAnimated("borderColor", _borderColor, color);
}

void LMLayer::setShadow(DWShadow shadow) {
    // Unlike the colours and sizes above, the shadow is assigned without `assignAnimated`, and a
    // frame is asked for only if it really differs.
    if (assignIfChanged("shadow", _shadow, shadow))
        setNeedsFrame();
}

void LMLayer::setMasksToBounds(bool masksToBounds) {
    if (assignIfChanged("masksToBounds", _masksToBounds, masksToBounds))
        setNeedsFrame();
}

// Looked up anew on each call, so a scheme set on a superlayer holds at once for the layers below
// that have none of their own. With none set up to the root, it is light.
DWColorScheme LMLayer::colorScheme() const {
    return _colorScheme ? *_colorScheme : _superlayer ? _superlayer->colorScheme() : DWColorScheme::Light;
}

void LMLayer::setColorScheme(DWColorScheme scheme) {
    if (assignIfChanged("colorScheme", _colorScheme, scheme))
        setNeedsFrame();
}
