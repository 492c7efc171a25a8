#pragma once

#include "telbrin/strip/shared/TLStripRecordButtonViewController.h"

/// The record button of the Keyrail bar.
class TLKeyrailRecordingControlsViewController : public TLStripRecordButtonViewController {
    PN_OBJECT(TLKeyrailRecordingControlsViewController, TLStripRecordButtonViewController);
};
