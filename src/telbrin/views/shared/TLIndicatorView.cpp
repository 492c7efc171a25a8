/*
 * Paints a grey cover through the backing layer and places artwork on it with layout constraints.
 * addCenteredArtwork lets showArtwork fix the image's shape and resistance, then adds it as a
 * subview and holds it within margins.
 */
#include "telbrin/views/shared/TLIndicatorView.h"

#include "platform/graphics/PNImage.h"
#include "platform/layers/LMLayer.h"
#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/utilities/TLLogging.h"

TLIndicatorView::~TLIndicatorView() {
    TLAuditedLogProem(this);
}

std::shared_ptr<LMLayer> TLIndicatorView::makeBackingLayer() {
    auto layer = PNMake<LMLayer>();
    layer->setBackgroundColor({0.2, 0.2, 53.0 / 255});
    return layer;
}

void TLIndicatorView::showArtwork(PNImageView& view, const std::shared_ptr<PNImage>& artwork,
                                  PNLayoutPriority resistance) {
    view.setImage(artwork);
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    // The shape constraint ties the two axes together, so both get the same resistance: a stiffer
    // axis would keep the other from shrinking.
    for (const auto orientation : {PNLayoutOrientation::Horizontal, PNLayoutOrientation::Vertical})
        view.setContentCompressionResistancePriority(resistance, orientation);
    const DWSize size = artwork->size();
    PNLayoutConstraint::activate({view.widthAnchor() == view.heightAnchor() * (size.width / size.height) + 1});
}

void TLIndicatorView::addCenteredArtwork(const std::shared_ptr<PNImageView>& view,
                                         const std::shared_ptr<PNImage>& artwork) {
    showArtwork(*view, artwork, 499);
    addSubview(view);
    // The margins are minimums, so small artwork is not stretched to fill them. A cover 200 wide
    // leaves an image at most 180.
    const PNVisualFormat format({{"imageView", view}});
    format.activate("H:|-(>=10)-[imageView]-(>=10)-|");
    format.activate("V:|-(>=10)-[imageView]-(>=10)-|");
    PNLayoutConstraint::activate({view->centerXAnchor() == centerXAnchor(), view->centerYAnchor() == centerYAnchor()});
}
