#pragma once

#include "telbrin/strip/shared/TLStripRecordButtonViewController.h"

/// The record button of the Keyband bar.
class TLKeybandRecordingControlsViewController : public TLStripRecordButtonViewController {
    PN_OBJECT(TLKeybandRecordingControlsViewController, TLStripRecordButtonViewController);
};
