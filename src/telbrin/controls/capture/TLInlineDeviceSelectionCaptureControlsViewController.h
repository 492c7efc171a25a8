#pragma once

#include "telbrin/controls/capture/TLCaptureControlsViewController.h"

/// A bar with nothing but the device menu, for a host that has a record button of its own.
class TLInlineDeviceSelectionCaptureControlsViewController final : public TLCaptureControlsViewController {
    PN_OBJECT(TLInlineDeviceSelectionCaptureControlsViewController, TLCaptureControlsViewController);

protected:
    void loadView() override;
};
