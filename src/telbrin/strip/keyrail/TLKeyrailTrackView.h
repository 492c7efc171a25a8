#pragma once

#include "telbrin/strip/shared/TLStripTrackView.h"

/// A Keyrail track. It takes one thumbnail or sample for each of its slots, so a new width needs new ones.
class TLKeyrailTrackView : public TLStripTrackView {
    PN_OBJECT(TLKeyrailTrackView, TLStripTrackView);

public:
    /// The stretch of the media that the track covers, in seconds.
    double minTime() const { return _minTime; }
    void setMinTime(double time) { _minTime = time; }
    double contentDurationWithinEndTimes() const { return _duration; }
    void setContentDurationWithinEndTimes(double duration) { _duration = duration; }
    /// Zero: there is no such limit in this generation.
    double maximumWidth() const { return 0; }

    virtual bool allPreviewLayersHaveContent() const = 0;

    std::int64_t numberOfPreviewLayersForWidth(double width) const override {
        const std::int64_t whole = wholeSlotsInWidth(width - 1);
        return whole == 0 || leavesOnePointOver(whole, width) ? whole : whole + 1;
    }

    std::int64_t numberOfPreviewsNeeded() const override { return numberOfSlots(); }

protected:
    std::int64_t numberOfSlots() const override { return numberOfPreviewLayersForWidth(bounds().width()); }

private:
    double _minTime = 0;
    double _duration = 0;
};
