#pragma once

#include "telbrin/controls/container/TLControlsStyles.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"

/// A round play button in the middle of the player view, with a ring of progress while it plays.
class TLMinimalPlaybackControlsViewController final : public TLPlayerControlsViewController {
    PN_OBJECT(TLMinimalPlaybackControlsViewController, TLPlayerControlsViewController);

public:
    std::string_view controlsStyleIdentifier() const override { return TLMinimalControlsStyleIdentifier; }
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;
    TLControlsLayoutStyle layoutStyle() const override { return TLControlsLayoutStyle::Centered; }
    DWSize intrinsicControlsContentViewSize() const override { return {64, 64}; }
    TLMargin controlsContentViewMargin() const override { return {32, 32, 32, 32}; }

protected:
    void loadView() override;
};
