#pragma once

#include "telbrin/strip/shared/TLStripPlaybackViewController.h"

/// The Keyrail playback item. Its timeline ends in the remaining time or the duration, as the player view's does.
class TLKeyrailPlaybackControlsViewController : public TLStripPlaybackViewController {
    PN_OBJECT(TLKeyrailPlaybackControlsViewController, TLStripPlaybackViewController);

protected:
    std::shared_ptr<TLStripScrubberController> makeScrubberController() override;
    void finishTimeline(PNStackView& timeline, const std::shared_ptr<PNTextField>& remainingLabel) override;
};
