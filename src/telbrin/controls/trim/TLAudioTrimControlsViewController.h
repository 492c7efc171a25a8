#pragma once

#include "telbrin/controls/trim/TLTrimControlsViewController.h"

/// The audio view's trim controls: the transport buttons between Cancel and Trim, and the waveform under them.
class TLAudioTrimControlsViewController final : public TLTrimControlsViewController {
    PN_OBJECT(TLAudioTrimControlsViewController, TLTrimControlsViewController);

protected:
    void loadView() override;
};
