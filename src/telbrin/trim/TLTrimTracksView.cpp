/*
 * Keeps the track controllers and shows their views as its subviews, in the same order. Both a new
 * list and a new size lead to `layOutTrackViews()`, which shares out the height.
 */
#include "telbrin/trim/TLTrimTracksView.h"

#include "platform/layers/LMLayer.h"
#include "telbrin/trim/TLTrackViewController.h"

std::shared_ptr<LMLayer> TLTrimTracksView::makeBackingLayer() {
    auto layer = Base::makeBackingLayer();
    layer->setBackgroundColor(PNColor::darkGrayColor());
    return layer;
}

void TLTrimTracksView::setTrackViewControllers(Controllers controllers) {
    // Each remaining controller is dereferenced below.
    std::erase(controllers, nullptr);
    _controllers = std::move(controllers);
    Views views;
    for (const auto& controller : _controllers)
        views.push_back(controller->view());
    setSubviews(views);
    layOutTrackViews();
}

void TLTrimTracksView::setFrameSize(DWSize size) {
    Base::setFrameSize(size);
    layOutTrackViews();
}

void TLTrimTracksView::layOutTrackViews() {
    DWRect frame = bounds();
    // Counting at least one avoids a division by zero without tracks.
    frame.size.height /= static_cast<double>(std::max<std::size_t>(subviews().size(), 1));
    for (const auto& view : subviews()) {
        // Only the view gets the aligned rectangle. `frame` stays exact, so rounding does not add
        // up from track to track.
        view->setFrame(backingAlignedRect(frame, PNAlignmentOptions::AllEdgesInward));
        frame.origin.y += frame.height();
    }
}
