#pragma once

class TLTrimView;

enum class TLTrimViewPart : unsigned { None = 0, SelectionStart = 1, SelectionEnd = 2, CurrentValue = 3 };

constexpr bool TLTrimViewPartIsHandle(TLTrimViewPart part) {
    return part == TLTrimViewPart::SelectionStart || part == TLTrimViewPart::SelectionEnd;
}

/// Made for heights of 38, 50 and 30 points. The last has wider handles, for fingers on the control strip.
enum class TLTrimViewStyle : unsigned { Small = 0, Large = 1, Keyrail = 2 };

/// Hears what the user does to a trim view. Times are in seconds.
class TLTrimViewDelegate {
public:
    /// Views that share a delegate can be kept from tracking at the same time.
    virtual bool trimViewCanStartTracking(TLTrimView&) { return true; }
    virtual void trimViewWillStartTracking(TLTrimView&, TLTrimViewPart) {}
    /// After a run of key presses, the part is the one that was moved last.
    virtual void trimViewDidStopTracking(TLTrimView&, TLTrimViewPart) {}

    // A view never shows its time popover by itself. It says when one would be of use.
    virtual void trimViewShowTimeIndicatorPopoverWithValue(TLTrimView&, double) {}
    virtual void trimViewDidChangeTimeIndicatorPopoverValue(TLTrimView&, double) {}
    virtual void trimViewHideTimeIndicatorPopover(TLTrimView&) {}

    /// An animation toward this zoom factor has begun.
    virtual void trimViewDidZoomBy(TLTrimView&, double) {}

protected:
    ~TLTrimViewDelegate() = default;
};
