#pragma once

#include "telbrin/controls/playback/TLPlayerControlsViewController.h"

/// The audio view's controls: the timeline, the transport buttons under it, and the volume under those.
class TLAudioPlaybackControlsViewController final : public TLPlayerControlsViewController {
    PN_OBJECT(TLAudioPlaybackControlsViewController, TLPlayerControlsViewController);

protected:
    void loadView() override;
    DWRect outputDeviceMenuRect(const PNButton& button) const override;
};
