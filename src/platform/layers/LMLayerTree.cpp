/*
 * Keeps the links between layers consistent and passes down what a layer takes from above. A move
 * cuts the old link with `detach`, sets the new one and then calls `updateInheritedState`, so that
 * the subtree learns of its new place once. Requests for frames and layout go the other way, to
 * the compositor found at the root.
 */
#include "platform/layers/LMCompositor.h"
#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNException.h"

#include <algorithm>

namespace {

/// The count when the layer is not in the list.
std::size_t indexOf(const LMLayer* layer, const LMLayer::Layers& layers) {
    return std::find_if(layers.begin(), layers.end(), [layer](const auto& other) { return other.get() == layer; }) -
           layers.begin();
}

} // namespace

// `layers` is a copy of its own, since the caller's list may be the one that the removals change.
void LMLayer::setSublayers(Layers layers) {
    if (layers == _sublayers)
        return;
    for (const auto& former : Layers(_sublayers))
        if (indexOf(former.get(), layers) == layers.size())
            former->removeFromSuperlayer();
    // Adding a layer that is already here moves it to the end, so one pass gives the wanted order:
    // to turn A, C into C, A, adding C changes nothing and adding A puts it last.
    for (const auto& layer : layers)
        addSublayer(layer);
}

void LMLayer::addSublayer(std::shared_ptr<LMLayer> layer) {
    insertSublayer(std::move(layer), _sublayers.size());
}

void LMLayer::insertSublayer(std::shared_ptr<LMLayer> layer, std::size_t index) {
    if (!layer || !canAdopt(*layer))
        return;
    layer->detach();
    // `detach` may have shortened this very list, so the index is limited only now.
    _sublayers.insert(_sublayers.begin() + std::min(index, _sublayers.size()), layer);
    layer->_superlayer = this;
    setNeedsLayout();
    layer->updateInheritedState();
}

void LMLayer::insertSublayerBelow(std::shared_ptr<LMLayer> layer, const LMLayer* sibling) {
    const std::size_t index = indexOf(sibling, _sublayers);
    // `insertSublayer` takes the layer out first, which moves a sibling above it down by one. In
    // A, B, C, putting A below C gives index 2 - 1 = 1, and so B, A, C.
    const bool leavesFromBelow = indexOf(layer.get(), _sublayers) < index;
    insertSublayer(std::move(layer), index == _sublayers.size() ? 0 : index - leavesFromBelow);
}

void LMLayer::insertSublayerAbove(std::shared_ptr<LMLayer> layer, const LMLayer* sibling) {
    const std::size_t index = indexOf(sibling, _sublayers);
    // With `<=`, a layer put above itself gets its own index and stays where it is. An unknown
    // sibling has the count as its index, so the layer goes last.
    const bool leavesFromBelow = indexOf(layer.get(), _sublayers) <= index;
    insertSublayer(std::move(layer), index + 1 - leavesFromBelow);
}

void LMLayer::removeFromSuperlayer() {
    // The superlayer may hold the last reference, which `detach` drops.
    const auto keepAlive = PNRetain(this);
    detach();
    updateInheritedState();
}

void LMLayer::setMask(std::shared_ptr<LMLayer> mask) {
    if (mask == _mask || (mask && !canAdopt(*mask)))
        return;
    auto change = changing("mask");
    // This clears `_mask` by way of `detach`, so a null argument needs nothing more.
    if (_mask)
        _mask->removeFromSuperlayer();
    if (mask) {
        mask->detach();
        mask->_superlayer = this;
        _mask = mask;
        mask->updateInheritedState();
    }
    setNeedsLayout();
}

bool LMLayer::canAdopt(const LMLayer& child) const {
    const LMLayer* ancestor = this;
    while (ancestor && ancestor != &child)
        ancestor = ancestor->_superlayer;
    return PNAssert(!ancestor, "A layer cannot be put inside itself.");
}

// Tells no observer, so that a layer which only moves is never seen off screen. The caller keeps the layer alive.
void LMLayer::detach() {
    if (!_superlayer)
        return;
    LMLayer& superlayer = *std::exchange(_superlayer, nullptr);
    // In its new place the layer takes changes at once, without implicit animation, until it is
    // shown again.
    _hasBeenShown = false;
    if (superlayer._mask.get() == this)
        superlayer._mask = nullptr;
    else
        superlayer._sublayers.erase(superlayer._sublayers.begin() + indexOf(this, superlayer._sublayers));
    superlayer.setNeedsLayout();
}

LMCompositor* LMLayer::compositor() const {
    return _superlayer ? _superlayer->compositor() : _compositor;
}

void LMLayer::updateInheritedState() {
    const bool mayBeSeen = _superlayer ? _superlayer->_isOnScreen : _compositor && _compositor->isVisible();
    const double scale = _superlayer   ? _superlayer->_contentsScale
                         : _compositor ? _compositor->scale()
                                       : _contentsScale;
    // Assigned first, so that `onScreenDidChange` already finds the new scale.
    const bool scaleChanged = assignIfChanged("contentsScale", _contentsScale, scale);
    if (assignIfChanged("onScreen", _isOnScreen, mayBeSeen && !_isHidden))
        onScreenDidChange();
    else if (!scaleChanged)
        return;
    for (const auto& sublayer : Layers(_sublayers))
        sublayer->updateInheritedState();
    if (const auto mask = _mask)
        mask->updateInheritedState();
}

// The search starts above this layer, since one that has itself just been hidden still needs the
// frame in which it vanishes.
void LMLayer::setNeedsFrame() const {
    // What happens inside a layer that cannot be seen waits until that layer comes back.
    for (const LMLayer* ancestor = _superlayer; ancestor; ancestor = ancestor->_superlayer)
        if ((ancestor->_isHidden && !ancestor->isAnimatingKey("hidden")) ||
            (ancestor->_opacity == 0 && !ancestor->isAnimatingKey("opacity")))
            return;
    if (LMCompositor* owner = compositor())
        owner->setNeedsFrame();
}

// Layout

void LMLayer::setNeedsLayout() {
    _needsLayout = true;
    if (LMCompositor* owner = compositor())
        owner->setNeedsLayout();
}

void LMLayer::layoutIfNeeded() {
    if (_needsLayout) {
        // Cleared before, so that a nested `layoutIfNeeded` does not lay out this layer again, and
        // after, to drop the requests that the layout's own changes made.
        _needsLayout = false;
        layoutSublayers();
        _needsLayout = false;
    }
    // By index and by copy, since a delegate may change the list.
    for (std::size_t index = 0; index < _sublayers.size(); ++index)
        std::shared_ptr(_sublayers[index])->layoutIfNeeded();
    if (const auto mask = _mask)
        mask->layoutIfNeeded();
}

void LMLayer::layoutSublayers() {
    if (const auto owner = delegate())
        owner->layoutSublayersOfLayer(*this);
}
