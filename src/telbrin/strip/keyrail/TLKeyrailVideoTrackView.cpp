/*
 * Sorts filtered thumbnails into the slots of the track by their times and shows them in the
 * preview layers. New thumbnails pass through the filter and are placed as they come, while a full
 * copy is kept in _slices for placing again when the layers change.
 */
#include "telbrin/strip/keyrail/TLKeyrailVideoTrackView.h"

#include "platform/graphics/PNImage.h"
#include "platform/runtime/PNNumbers.h"

double TLKeyrailVideoTrackView::thumbnailGenerationToleranceForCurrentSize() const {
    return TLThumbnailGenerationTolerance(numberOfSlots(), contentDurationWithinEndTimes());
}

void TLKeyrailVideoTrackView::addThumbnails(TLThumbnails thumbnails) {
    _filter.filter(std::move(thumbnails), previewLayerSize(), [this](const std::vector<TLStripSlice>& slices) {
        _slices.insert(_slices.end(), slices.begin(), slices.end());
        place(slices);
    });
}

void TLKeyrailVideoTrackView::removeAllThumbnails() {
    // Cancelled before the lists are emptied, so that slices still in the filter do not come back
    // afterwards. The empty place() then blanks the layers.
    _filter.cancel();
    _slices.clear();
    _slicesBySlot.clear();
    place({});
}

std::shared_ptr<TLThumbnail> TLKeyrailVideoTrackView::thumbnailForTime(double time) const {
    const double duration = contentDurationWithinEndTimes();
    if (_slicesBySlot.empty() || std::isnan(time) || std::isnan(minTime()) || !(duration > 0))
        return nullptr;
    // Times outside the stretch take the first or last slot. The checks above keep NaN and a zero
    // duration out of the conversion to an index.
    const double fraction = PNClamp((time - minTime()) / duration, 0, 1);
    return _slicesBySlot[static_cast<std::size_t>(static_cast<double>(_slicesBySlot.size() - 1) * fraction)].thumbnail;
}

// A slot stands for the time at its left edge, and takes a thumbnail from within half a slot of that.
std::optional<std::size_t> TLKeyrailVideoTrackView::slotForTime(double time) const {
    const double duration = contentDurationWithinEndTimes();
    const auto count = static_cast<double>(_slicesBySlot.size());
    if (count == 0 || !(duration > 0))
        return std::nullopt;
    // With 5 slots over 10 seconds from 0, a time of 2.9 gives position 1.45 and slot 1. A time of
    // 9.5 gives 4.75, which rounds to 5 and is held to 4; that is over half a slot away, so it is
    // refused. A NaN position fails the test too.
    const double position = (time - minTime()) / duration * count;
    const double slot = PNClamp(std::round(position), 0, count - 1);
    if (!(position - 0.5 <= slot && slot < position + 0.5))
        return std::nullopt;
    return static_cast<std::size_t>(slot);
}

void TLKeyrailVideoTrackView::place(const std::vector<TLStripSlice>& slices) {
    // Must come first, since slotForTime takes its count of slots from this list and the loop
    // below uses one index for both lists.
    _slicesBySlot.resize(previewLayers().size());
    for (const TLStripSlice& slice : slices)
        if (const auto slot = slotForTime(slice.thumbnail->time()))
            _slicesBySlot[*slot] = slice;

    // With slots 0, 1 and 3 of four filled, layers 0 and 1 show and layer 3 stays blank until slot
    // 2 is filled. A track without layers does not count as complete.
    bool isUnbroken = !_slicesBySlot.empty();
    for (std::size_t slot = 0; slot < _slicesBySlot.size(); ++slot) {
        isUnbroken = isUnbroken && _slicesBySlot[slot].thumbnail;
        previewLayers()[slot]->setContents(isUnbroken ? _slicesBySlot[slot].filteredImage : nullptr);
    }
    _allPreviewLayersHaveContent = isUnbroken;
}
