/*
 * Shows an image, scaled and aligned within the view's bounds. The view holds the image and its
 * settings and installs its cell on construction; the cell reads them back through imageView()
 * whenever it measures or draws.
 */
#include "platform/toolkit/controls/PNImageView.h"

#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

namespace {

DWSize scaledSize(DWSize size, DWSize room, PNImageScaling scaling) {
    switch (scaling) {
    case PNImageScaling::ProportionallyDown: return ControlStyle::fit(size, room);
    // Without an upper limit to the scale, a 10 by 5 image grows to 40 by 20 in a room of 40 by
    // 40, where the case above leaves it at 10 by 5.
    case PNImageScaling::ProportionallyUpOrDown: return ControlStyle::fit(size, room, PNInfinity);
    case PNImageScaling::AxesIndependently: return room;
    case PNImageScaling::None: break;
    }
    return size;
}

} // namespace

// The cell

const PNImageView& PNImageCell::imageView() const {
    return static_cast<const PNImageView&>(*controlView());
}

DWSize PNImageCell::cellSizeForBounds(const DWRect&) const {
    const auto& image = imageView().image();
    return image ? image->size() : DWSize{PNViewNoInstrinsicMetric, PNViewNoInstrinsicMetric};
}

DWRect PNImageCell::imageRectForBounds(const DWRect& bounds) const {
    const PNImageView& view = imageView();
    if (!view.image())
        return {};
    DWRect rect =
        ControlStyle::centered(scaledSize(view.image()->size(), bounds.size, view.imageScaling()), bounds.center());
    // Alignment moves the image sideways only; vertically it stays centred. An image 30 wide in
    // bounds from 0 to 100 starts at 35 when centred, at 0 for Left and at 70 for Right.
    if (view.imageAlignment() == PNImageAlignment::Left)
        rect.origin.x = bounds.minX();
    else if (view.imageAlignment() == PNImageAlignment::Right)
        rect.origin.x = bounds.maxX() - rect.width();
    return view.centerScanRect(rect);
}

void PNImageCell::drawWithFrame(DWContext& context, const DWRect& frame) const {
    if (!imageView().image())
        return;
    const auto saved = context.saveState();
    if (!imageView().isEnabled())
        context.setAlpha(ControlStyle::disabledAlpha);
    const bool isOnDark = interiorBackgroundStyle() == PNBackgroundStyle::Dark;
    ControlStyle::drawImage(context, *imageView().image(), imageRectForBounds(frame),
                            isOnDark ? PNColor::whiteColor() : PNColor::labelColor());
}

// The view

PNImageView::PNImageView(const DWRect& frame) : PNPassiveControl(frame) {
    setAccessibilityRole(PNAccessibilityRole::Image);
    setContentHuggingPriority(251, PNLayoutOrientation::Horizontal);
    setContentHuggingPriority(251, PNLayoutOrientation::Vertical);
    setCell(PNMake<PNImageCell>());
}

void PNImageView::declareKeys(PNKeys<Self>& keys) {
    keys.add(PNImageBinding, &Self::image, &Self::setImage).exposedAsBinding();
}

void PNImageView::setImage(std::shared_ptr<PNImage> image) {
    // The natural size is the image's own, so a new image needs a new layout as well as a repaint.
    if (assignIfChanged(PNImageBinding, _image, std::move(image)))
        contentDidChange();
}
