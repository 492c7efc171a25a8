#pragma once

#include "telbrin/strip/shared/TLStripTrackView.h"

/// A Keyband track. It takes enough thumbnails or samples for its maximum width, and spreads them over the slots that
/// it has.
class TLKeybandTrackView : public TLStripTrackView {
    PN_OBJECT(TLKeybandTrackView, TLStripTrackView);

public:
    double maximumWidth() const { return 520; }

    std::int64_t numberOfPreviewLayersForWidth(double width) const override { return wholeSlotsInWidth(width); }
    std::int64_t numberOfPreviewsNeeded() const override { return numberOfPreviewLayersForWidth(maximumWidth()); }

protected:
    std::int64_t numberOfSlots() const override {
        const std::int64_t whole = numberOfPreviewLayersForWidth(bounds().width() - 1);
        return leavesOnePointOver(whole, bounds().width()) ? whole : whole + 1;
    }
};
