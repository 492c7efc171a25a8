/*
 * Draws the selection frame and the playhead from named images, and the focus rings from paths.
 * Each ring picture is made by `ringImage()` from a shape function and becomes the contents of the
 * view's layer. The handle rings remake theirs when their size changes, while the playhead's ring
 * sets its picture once, when its layer is made.
 */
#include "telbrin/trim/TLTrimLeafViews.h"

#include "platform/graphics/PNImage.h"
#include "platform/layers/LMLayer.h"
#include "telbrin/utilities/TLImageAdditions.h"

void TLTrimSelectionView::setTrimViewStyle(TLTrimViewStyle style) {
    switch (style) {
    case TLTrimViewStyle::Small: _image = TLImageNamed("TrimViewSelectionSmall"); break;
    case TLTrimViewStyle::Large: _image = TLImageNamed("TrimViewSelectionLarge"); break;
    case TLTrimViewStyle::Keyrail: _image = TLImageNamed("TrimViewSelectionKeyrail"); break;
    }
    setNeedsDisplay();
}

void TLTrimSelectionView::drawRect(DWContext& context, const DWRect&) {
    _image->drawInRect(context, bounds());
}

TLTrimIndicatorView::TLTrimIndicatorView() : _image(TLImageNamed("TrimViewIndicator")) {}

void TLTrimIndicatorView::drawRect(DWContext& context, const DWRect&) {
    _image->drawInRect(context, bounds());
}

namespace {

/// A handle in a picture as tall as the selection frame and the margins: 12 points from its outer edge to its inner
/// one, inside the margins by a point, with its outer corners rounded.
DWPath handleShape(DWSize size, double outer, double inner) {
    // The ring view reaches 5 points beyond the handle, and one more point puts the shape just
    // inside it: 5 + 1 = 6.
    const double bottom = 6;
    const double top = size.height - 6;
    return DWPath()
        .moveTo({inner, bottom})
        .addArcToPoint({outer, bottom}, {outer, top}, 4)
        .addArcToPoint({outer, top}, {inner, top}, 4)
        .lineTo({inner, top})
        .close();
}

DWPath startHandleShape(DWSize size) {
    // The outer edge lies 6 points from the left, and the inner one 12 further in, at 18.
    return handleShape(size, 6, 18);
}

DWPath endHandleShape(DWSize size) {
    // Mirrors the start handle in a ring 30 points wide, which is 20 and a margin of 5 on both
    // sides: 30 - 6 = 24, and 24 - 12 = 12.
    return handleShape(size, 24, 12);
}

/// The line of the playhead in a picture of 13 × 50 points.
constexpr DWSize playheadRingSize{13, 50};

DWPath playheadShape(DWSize) {
    // Centred: 6 + 1 + 6 = 13 across and 4 + 42 + 4 = 50 up.
    return DWPath::rect({6, 4, 1, 42});
}

} // namespace

std::shared_ptr<PNImage> TLTrimFocusRingView::ringImage(DWSize size, Shape shape) const {
    // Captures the shape function alone, so the drawing does not depend on the view's lifetime.
    return PNImage::imageWithSize(size, isFlipped(), [shape](DWContext& context, const DWRect& bounds) {
        context.drawFocusRing(shape(bounds.size));
    });
}

void TLTrimSelectionStartFocusRingView::setFrameSize(DWSize size) {
    // Must be read before the base class stores the new size. A call with the same size then keeps
    // the picture.
    const DWSize former = frame().size;
    Base::setFrameSize(size);
    if (size != former)
        layer()->setContents(ringImage(size, startHandleShape));
}

void TLTrimSelectionEndFocusRingView::setFrameSize(DWSize size) {
    const DWSize former = frame().size;
    Base::setFrameSize(size);
    if (size != former)
        layer()->setContents(ringImage(size, endHandleShape));
}

std::shared_ptr<LMLayer> TLTrimIndicatorFocusRingView::makeBackingLayer() {
    auto layer = Base::makeBackingLayer();
    layer->setContents(ringImage(playheadRingSize, playheadShape));
    return layer;
}
