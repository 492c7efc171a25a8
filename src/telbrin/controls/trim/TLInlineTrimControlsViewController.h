/*
 * Gives the inline trim bar its style, size and margins, while the base class supplies its views,
 * selection and tracking.
 */
#pragma once

#include "telbrin/controls/container/TLControlsStyles.h"
#include "telbrin/controls/trim/TLTrimControlsViewController.h"

/// The trim bar that takes the place of the inline playback controls.
class TLInlineTrimControlsViewController final : public TLTrimControlsViewController {
    PN_OBJECT(TLInlineTrimControlsViewController, TLTrimControlsViewController);

public:
    TLTrimViewStyle preferredTrimViewStyle() const override { return TLTrimViewStyle::Large; }

    std::string_view controlsStyleIdentifier() const override { return TLInlineControlsStyleIdentifier; }
    // The height matches the base's layout: the trim view takes 7 + 50 + 7 = 64, the play button 8
    // + 48 + 8. The width is left to the container.
    DWSize intrinsicControlsContentViewSize() const override { return {PNViewNoInstrinsicMetric, 64}; }
    TLMargin controlsContentViewMargin() const override { return {6, 6, 6, 6}; }
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;
};
