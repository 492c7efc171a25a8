#include "telbrin/trim/TLTrimLeafViews.h"

#include "platform/graphics/PNImage.h"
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

void TLTrimFocusRingView::drawRect(DWContext& context, const DWRect&) {
    context.drawFocusRing(DWPath::roundedRect(bounds().insetBy(width, width), 4));
}
