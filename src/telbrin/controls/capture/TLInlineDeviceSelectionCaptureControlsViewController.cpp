/*
 * Pins the device menu, 24 points high, to the right, top and bottom edges and leaves its left
 * edge free. The menu's last arranged subview takes the first focus, so there must be one.
 */
#include "telbrin/controls/capture/TLInlineDeviceSelectionCaptureControlsViewController.h"

#include "platform/toolkit/layout/PNVisualFormat.h"
#include "telbrin/controls/capture/TLCaptureControls.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLInlineDeviceSelectionCaptureControlsViewController::loadView() {
    const auto devices = makeCaptureDeviceControlsView(*this);
    const auto root = TLMakeView();
    root->addSubview(devices);
    const PNVisualFormat format({{"devices", devices}});
    format.activate("H:[devices]|", PNLayoutFormatOptions::DirectionLeftToRight);
    format.activate("V:[devices(24)]|");

    setInitialFirstResponder(devices->arrangedSubviews().back());
    setView(root);
}
