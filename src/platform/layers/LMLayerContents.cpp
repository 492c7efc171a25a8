/*
 * Settles whether a layer shows a given picture or one that it draws, and keeps the drawn one
 * current. Requests only set flags or invalidate the backing store, and ask for a frame. The work
 * comes later: `callDisplayIfNeeded` finds out whether a store is needed, and then
 * `updateBackingStore` fills it.
 */
#include "platform/layers/LMLayer.h"
#include "platform/layers/private/BackingStore.h"
#include "platform/layers/private/Geometry.h"

void LMLayer::setContents(std::shared_ptr<PNObject> image) {
    if (assignAnimated("contents", _contents, std::move(image)))
        _reducedContents = nullptr;
}

void LMLayer::setContentsGravity(LMContentsGravity gravity) {
    if (assignIfChanged("contentsGravity", _contentsGravity, gravity))
        setNeedsFrame();
}

void LMLayer::setContentsProvider(LMContentsProvider* provider) {
    _contentsProvider = provider;
    providedContentsDidChange();
}

void LMLayer::providedContentsDidChange() {
    _providedContentsChanged = true;
    setNeedsFrame();
}

void LMLayer::setNeedsDisplay() {
    _needsDisplay = true;
    if (_backingStore)
        _backingStore->invalidate();
    setNeedsFrame();
}

void LMLayer::setNeedsRedraw() {
    // Without a store, `updateBackingStore` returns at once and nothing would be drawn.
    if (!_backingStore)
        _backingStore = std::make_unique<lm_detail::BackingStore>();
    _backingStore->invalidate();
    setNeedsFrame();
}

void LMLayer::displayIfNeeded() {
    if (!_needsDisplay)
        return;
    callDisplayIfNeeded();
    updateBackingStore(lm_detail::uprightTransform(_bounds, _contentsScale, isFlipped()), _contentsScale);
}

void LMLayer::callDisplayIfNeeded() {
    // Cleared before `display` runs, so that a request made inside it stands for the next time.
    if (!std::exchange(_needsDisplay, false))
        return;
    if (display())
        _backingStore = nullptr;
    else if (!_backingStore)
        _backingStore = std::make_unique<lm_detail::BackingStore>();
}

void LMLayer::updateBackingStore(const DWAffineTransform& pixelTransform, double scale) {
    if (!_backingStore)
        return;
    const DWRect rect = drawingRect();
    const bool flipped = isFlipped();
    const DWAffineTransform transform =
        drawsThroughTransform() ? pixelTransform : lm_detail::uprightTransform(rect, scale, flipped);
    const DWPixelRect area = rect.isEmpty() ? DWPixelRect{} : DWPixelRect::enclosing(transform.apply(rect));
    // The translation moves the area's corner to the store's origin: an area at (10, 4) is drawn
    // shifted by (-10, -4). Scheme and direction go along, since the picture depends on them too.
    _backingStore->update({transform.then(DWAffineTransform::translation(-area.x, -area.y)),
                           {0, 0, area.width, area.height},
                           colorScheme(),
                           flipped},
                          [this](DWContext& context) { drawInContext(context); });
}

bool LMLayer::display() {
    const auto owner = delegate();
    return owner && owner->displayLayer(*this);
}

void LMLayer::drawInContext(DWContext& context) {
    if (const auto owner = delegate())
        owner->drawLayer(*this, context);
}
