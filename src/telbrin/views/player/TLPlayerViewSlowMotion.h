#pragma once

#include "telbrin/controls/playback/TLPlayerControlsHost.h"

class TLPlayerView;

/// Maps times for a player view whose item plays a part of the content in slow motion. A *normalized* time runs from
/// 0 to 1 second over the whole content. Each method is optional, and answers nothing unless overridden.
class TLPlayerViewSlowMotionDelegate {
public:
    using ItemTimes = TLSlowMotionMapping::ItemTimes;

    /// The scrubber moves evenly in the user interface's time.
    virtual std::optional<KNTime> userInterfaceTimeForPlayerItemTime(TLPlayerView&, const KNTime&) { return {}; }
    virtual std::optional<KNTime> playerItemTimeForUserInterfaceTime(TLPlayerView&, const KNTime&) { return {}; }
    /// Where to seek while the user drags an end of the slow range.
    virtual std::optional<KNTime> playerItemTimeForNormalizedTime(TLPlayerView&, const KNTime&) { return {}; }
    /// How long the item would be with that slow range, and where the normalized time would lie in it.
    virtual std::optional<ItemTimes> playerItemDurationForSlowMotionTimeRange(TLPlayerView&, const KNTimeRange&,
                                                                              const KNTime&) {
        return {};
    }

protected:
    ~TLPlayerViewSlowMotionDelegate() = default;
};

// Both give the invalid range for an invalid one, and for a duration that is not a number.
KNTimeRange TLNormalizedSlowMotionTimeRangeFromAssetSlowMotionTimeRange(const KNTimeRange& range,
                                                                        const KNTime& assetDuration);
KNTimeRange TLAssetSlowMotionTimeRangeFromNormalizedSlowMotionTimeRange(const KNTimeRange& range,
                                                                        const KNTime& assetDuration);
