/*
 * Converts slow motion ranges between asset time and normalized time, and gives the player view
 * its slow motion properties and time mappings. The two range functions share one helper and are
 * inverses of each other. The view does no mapping of its own: each query goes to a weakly held
 * delegate, and an empty answer means that there is no delegate or that it has no mapping to
 * offer. The setters change state on the main thread only.
 */
#include "telbrin/views/player/TLPlayerViewSlowMotion.h"

#include "platform/runtime/PNException.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/views/player/TLPlayerView.h"

namespace {

constexpr KNTime normalizedDuration(1, 1);

// Both scales start at zero, so this is a plain scaling of start and duration. In an asset of 10
// seconds, a range that starts at 2 and lasts 4 becomes start 0.2 and duration 0.4 when
// normalized, and the way back gives 2 and 4 again.
KNTimeRange rescaled(const KNTimeRange& range, const KNTime& fromDuration, const KNTime& toDuration) {
    if (!range.isValid() || !fromDuration.isNumeric() || !toDuration.isNumeric())
        return KNTimeRange::invalid();
    const KNTimeRange from{KNTime::zero(), fromDuration};
    const KNTimeRange to{KNTime::zero(), toDuration};
    return {from.mapTime(range.start, to), from.mapDuration(range.duration, to)};
}

} // namespace

KNTimeRange TLNormalizedSlowMotionTimeRangeFromAssetSlowMotionTimeRange(const KNTimeRange& range,
                                                                        const KNTime& assetDuration) {
    return rescaled(range, assetDuration, normalizedDuration);
}

KNTimeRange TLAssetSlowMotionTimeRangeFromNormalizedSlowMotionTimeRange(const KNTimeRange& range,
                                                                        const KNTime& assetDuration) {
    return rescaled(range, normalizedDuration, assetDuration);
}

void TLPlayerView::setSlowMotionTimeRange(const KNTimeRange& range) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "slowMotionTimeRange: (%f, %f)", range.start.seconds(),
                      range.duration.seconds());
    assign("slowMotionTimeRange", _slowMotionTimeRange, range);
}

void TLPlayerView::setSlowMotionDelegate(std::weak_ptr<TLPlayerViewSlowMotionDelegate> delegate) {
    if (!PNAssertMainThread())
        return;
    // The log line must precede the move, which leaves the parameter empty.
    TLAuditedLogProem(TLProem::withoutAddress(this), "slowMotionDelegate: %@", TLObjectDesc(delegate.lock()));
    _slowMotionDelegate = std::move(delegate);
}

std::optional<KNTime> TLPlayerView::userInterfaceTimeForPlayerItemTime(const KNTime& time) {
    // The local pointer keeps the delegate alive until its answer is back.
    const auto delegate = slowMotionDelegate();
    return delegate ? delegate->userInterfaceTimeForPlayerItemTime(*this, time) : std::nullopt;
}

std::optional<KNTime> TLPlayerView::playerItemTimeForUserInterfaceTime(const KNTime& time) {
    const auto delegate = slowMotionDelegate();
    return delegate ? delegate->playerItemTimeForUserInterfaceTime(*this, time) : std::nullopt;
}

std::optional<KNTime> TLPlayerView::playerItemTimeForNormalizedTime(const KNTime& time) {
    const auto delegate = slowMotionDelegate();
    return delegate ? delegate->playerItemTimeForNormalizedTime(*this, time) : std::nullopt;
}

std::optional<TLSlowMotionMapping::ItemTimes>
TLPlayerView::playerItemDurationForSlowMotionTimeRange(const KNTimeRange& range, const KNTime& time) {
    const auto delegate = slowMotionDelegate();
    return delegate ? delegate->playerItemDurationForSlowMotionTimeRange(*this, range, time) : std::nullopt;
}
