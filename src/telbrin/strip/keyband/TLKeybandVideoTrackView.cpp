/*
 * Has thumbnails filtered into slices and spreads the result over the preview layers.
 */
#include "telbrin/strip/keyband/TLKeybandVideoTrackView.h"

#include "platform/graphics/PNImage.h"

void TLKeybandVideoTrackView::filterAndDisplayThumbnails(TLThumbnails thumbnails) {
    _filter.cancel();
    _filter.filter(std::move(thumbnails), previewLayerSize(), [this](std::vector<TLStripSlice> slices) {
        _slices = std::move(slices);
        updatePreviewLayerContent();
    });
}

void TLKeybandVideoTrackView::updatePreviewLayerContent() {
    _showsThumbnails = std::ssize(_slices) >= numberOfPreviewsNeeded();
    const LMLayer::Layers& slots = previewLayers();
    // Slots sample the slices evenly: 10 slices over 4 slots give slices 0, 2, 5 and 7.
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i]->setContents(_showsThumbnails ? _slices[_slices.size() * i / slots.size()].filteredImage : nullptr);
}
