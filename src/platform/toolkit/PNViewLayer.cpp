// A view's layer: keeping it in step with the view, and drawing into it.

#include "platform/layers/LMLayer.h"
#include "platform/layers/LMTransaction.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/PNWindow.h"

#include <algorithm>

namespace {

/// Lets a view's layer glide to its new values if the animation context asks for that.
LMTransaction transactionForChangeOf(const PNView& view) {
    const PNAnimationContext& context = PNAnimationContext::currentContext();
    if (!view.window() || !context.animatesImplicitly())
        return LMTransaction::withoutActions();
    return LMTransaction(
        {.animatesAllLayers = true, .duration = context.duration, .timingFunction = context.timingFunction});
}

} // namespace

/// Owned by the view, and only weakly known to the layer, which may outlive both.
class PNView::LayerDelegate final : public LMLayerDelegate {
public:
    explicit LayerDelegate(PNView& view) : _view(view) {}

    void drawLayer(LMLayer&, DWContext& context) override {
        if (const auto view = PNRetain(&_view))
            view->drawRect(context, context.clipBoundingBox());
    }

private:
    PNView& _view;
};

const std::shared_ptr<LMLayer>& PNView::layer() const {
    if (!_layer) {
        auto& self = const_cast<PNView&>(*this);
        self.adoptLayer(self.makeBackingLayer());
        self._layerDelegate = std::make_shared<LayerDelegate>(self);
        _layer->setDelegate(_layerDelegate);
    }
    return _layer;
}

std::shared_ptr<LMLayer> PNView::makeBackingLayer() {
    return PNMake<LMLayer>();
}

void PNView::setLayer(std::shared_ptr<LMLayer> layer) {
    if (!layer || layer == _layer)
        return;
    _hostsLayer = true;
    _layerDelegate = nullptr;
    adoptLayer(std::move(layer));
}

void PNView::adoptLayer(std::shared_ptr<LMLayer> layer) {
    const auto previous = std::exchange(_layer, std::move(layer));
    _layer->setAnimatesImplicitly(false);
    _layer->setAnchorPoint({0, 0});
    _layer->setFlipped(isFlipped());
    syncLayerGeometry();
    syncLayerVisibility();
    syncLayerOpacity();
    syncLayerColorScheme();
    for (const auto& subview : _subviews)
        _layer->addSublayer(subview->layer());

    if (previous && previous->superlayer()) {
        previous->superlayer()->insertSublayerAbove(_layer, previous.get());
        previous->removeFromSuperlayer();
    }
}

void PNView::syncLayerOrder(PNView& subview) {
    // Without a layer yet, `adoptLayer` sees to all the subviews. That way constructors can add some.
    if (!_layer)
        return;
    const auto next =
        std::find_if(_subviews.begin(), _subviews.end(), [&](auto& v) { return v.get() == &subview; }) + 1;
    if (next == _subviews.end())
        _layer->addSublayer(subview.layer());
    else
        _layer->insertSublayerBelow(subview.layer(), (*next)->_layer.get());
}

void PNView::syncLayerGeometry() {
    if (!_layer)
        return;
    // Not through the layer's frame, which would fight with a transform that the view has given its layer.
    const auto transaction = transactionForChangeOf(*this);
    _layer->setBounds(bounds());
    _layer->setPosition(_frame.origin);
}

void PNView::syncLayerVisibility() {
    if (!_layer)
        return;
    const auto transaction = LMTransaction::withoutActions();
    _layer->setHidden((_hidden || _isDetached) && !_fadeLevel);
}

void PNView::syncLayerOpacity() {
    if (!_layer)
        return;
    const auto transaction = transactionForChangeOf(*this);
    _layer->setOpacity(_alphaValue * _fadeLevel.value_or(1));
}

void PNView::syncLayerColorScheme() {
    if (_layer)
        _layer->setColorScheme(effectiveAppearance().isDark() ? DWColorScheme::Dark : DWColorScheme::Light);
}

void PNView::setClipsToBounds(bool clips) {
    layer()->setMasksToBounds(clips);
}

void PNView::fadeToHidden(bool hidden) {
    const auto self = PNRetain(this);
    const double level = fadeLevel();
    setHidden(hidden);
    if (!_window || _hidden != hidden)
        return;
    setFadeLevel(level);
    animator().setValueForKey(hidden ? 0.0 : 1.0, "fadeLevel");
}

void PNView::setFadeLevel(double level) {
    PNAnimationContext::runAnimationGroup([&](PNAnimationContext& context) {
        context.allowsImplicitAnimation = false;
        _fadeLevel = level == (_hidden ? 0 : 1) ? std::nullopt : std::optional(level);
        syncLayerOpacity();
        syncLayerVisibility();
    });
}

// Drawing

void PNView::adoptBackingScale() {
    if (std::exchange(_backingScale, backingScaleFactor()) == backingScaleFactor())
        return;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
    viewDidChangeBackingProperties();
}

void PNView::setNeedsDisplay(bool needsDisplay) {
    if (!PNAssertMainThread())
        return;
    _needsDisplay = needsDisplay;
    if (!needsDisplay)
        return;
    for (PNView* view = this; view; view = view->_superview)
        view->_subtreeNeedsDisplay = true;
    if (_window)
        _window->setNeedsUpdate();
}

void PNView::runDisplayPass() {
    // A hidden view keeps its marks until it shows again.
    if (((_hidden || _isDetached) && !_fadeLevel) || !std::exchange(_subtreeNeedsDisplay, false))
        return;
    if (std::exchange(_needsDisplay, false)) {
        updateLayer();
        if (!_hostsLayer && overridesDrawRect())
            layer()->setNeedsDisplay();
    }
    for (const auto& subview : Views(_subviews))
        subview->runDisplayPass();
}

void PNView::drawRect(DWContext&, const DWRect&) {
    if (!_overridesDrawRect)
        _overridesDrawRect = false;
}

/// Most views only hold others, and pixels of their size would cost megabytes each. Whether this one draws is found
/// out by letting it try, once, on a single pixel.
bool PNView::overridesDrawRect() {
    if (!_overridesDrawRect) {
        std::uint32_t pixel = 0;
        DWContext context({reinterpret_cast<std::uint8_t*>(&pixel), 1, 1, sizeof pixel}, _backingScale, isFlipped());
        context.setColorScheme(layer()->colorScheme());
        drawRect(context, {});
        _overridesDrawRect = !_overridesDrawRect.has_value() || context.hasDrawn();
    }
    return *_overridesDrawRect;
}
