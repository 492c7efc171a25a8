#pragma once

#include "telbrin/controls/container/TLControlsStyles.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"

/// The trim bar that takes the place of the floating playback controls. It lies over the picture, so while the user
/// moves a part it shrinks to its trim view.
class TLFloatingTrimControlsViewController final : public TLTrimControlsViewController {
    PN_OBJECT(TLFloatingTrimControlsViewController, TLTrimControlsViewController);

public:
    TLTrimViewStyle preferredTrimViewStyle() const override { return TLTrimViewStyle::Large; }
    void trimViewWillStartTracking(TLTrimView& view, TLTrimViewPart part) override;
    void trimViewDidStopTracking(TLTrimView& view, TLTrimViewPart part) override;

    std::string_view controlsStyleIdentifier() const override { return TLFloatingControlsStyleIdentifier; }
    DWSize intrinsicControlsContentViewSize() const override { return {PNViewNoInstrinsicMetric, 64}; }
    TLMargin controlsContentViewMargin() const override { return {32, 32, 32, 32}; }
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;

private:
    void setReduced(bool isReduced, const TLTrimView& trackingView);
    std::shared_ptr<PNImage> makeReducedMask();

    /// Present while the bar is reduced.
    std::shared_ptr<PNImage> _reducedMask;
};
