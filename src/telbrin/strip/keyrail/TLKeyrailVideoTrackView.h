#pragma once

#include "telbrin/strip/keyrail/TLKeyrailTrackView.h"
#include "telbrin/strip/shared/TLStripThumbnailFilter.h"

/// A Keyrail track that shows thumbnails. They may come in any order, and each goes to the slot of its time; what
/// shows is the unbroken run from the left.
class TLKeyrailVideoTrackView : public TLKeyrailTrackView {
    PN_OBJECT(TLKeyrailVideoTrackView, TLKeyrailTrackView);

public:
    static double thumbnailGenerationToleranceForNumberOfThumbnails(std::int64_t count, double contentDuration) {
        return TLThumbnailGenerationTolerance(count, contentDuration);
    }
    double thumbnailGenerationToleranceForCurrentSize() const;

    /// They show once they have been filtered, in the background.
    void addThumbnails(TLThumbnails thumbnails);
    /// Those that are still being filtered too.
    void removeAllThumbnails();
    /// That of the slot in which the time lies, or null.
    std::shared_ptr<TLThumbnail> thumbnailForTime(double time) const;

    DWSize previewLayerSize() const override { return thumbnailSlotSize; }
    bool allPreviewLayersHaveContent() const override { return _allPreviewLayersHaveContent; }

protected:
    void updatePreviewLayerContent() override { place(_slices); }

private:
    std::optional<std::size_t> slotForTime(double time) const;
    void place(const std::vector<TLStripSlice>& slices);

    /// All that have come, so that they can be placed again for another width.
    std::vector<TLStripSlice> _slices;
    /// One for each preview layer; empty where it has none.
    std::vector<TLStripSlice> _slicesBySlot;
    bool _allPreviewLayersHaveContent = false;
    TLStripThumbnailFilter _filter;
};
