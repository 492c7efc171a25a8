#pragma once

#include "telbrin/controls/container/TLControlsStyles.h"
#include "telbrin/controls/playback/TLPlayerControlsViewController.h"

/// A bar along the bottom of the player view: play, the timeline and the auxiliary buttons.
class TLInlinePlaybackControlsViewController final : public TLPlayerControlsViewController {
    PN_OBJECT(TLInlinePlaybackControlsViewController, TLPlayerControlsViewController);

public:
    std::string_view controlsStyleIdentifier() const override { return TLInlineControlsStyleIdentifier; }
    std::shared_ptr<PNImage> backgroundBackdropViewMaskImage() const override;
    DWSize intrinsicControlsContentViewSize() const override { return {PNViewNoInstrinsicMetric, 31}; }
    TLMargin controlsContentViewMargin() const override { return {6, 6, 6, 6}; }

    void setPlayerView(const std::shared_ptr<TLPlayerControlsHost>& view) override;
    /// Mutes, or brings back the volume from before.
    void volumeButtonPressed(PNObject* sender);

protected:
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    /// Absent until the set has met a volume above 0.
    std::optional<double> _unmutedVolume;
};
