#pragma once

#include "telbrin/strip/keyband/TLKeybandTrackView.h"
#include "telbrin/strip/shared/TLStripThumbnailFilter.h"

/// A Keyband track that shows thumbnails: all of a complete list, or none.
class TLKeybandVideoTrackView : public TLKeybandTrackView {
    PN_OBJECT(TLKeybandVideoTrackView, TLKeybandTrackView);

public:
    /// Replaces the list once it has been filtered, in the background. The last call wins.
    void filterAndDisplayThumbnails(TLThumbnails thumbnails);
    /// Whether the list was long enough when the slots were last filled.
    bool showsThumbnails() const { return _showsThumbnails; }
    void setShowsThumbnails(bool shows) { _showsThumbnails = shows; }

    DWSize previewLayerSize() const override { return thumbnailSlotSize; }

protected:
    void updatePreviewLayerContent() override;

private:
    std::vector<TLStripSlice> _slices;
    bool _showsThumbnails = false;
    TLStripThumbnailFilter _filter;
};
