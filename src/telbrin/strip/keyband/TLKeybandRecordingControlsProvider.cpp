/*
 * Accepts a recorder from the host, turns it into a capture controller for the shared bar, and
 * makes the bar's Keyband controls. The source picker and the microphone button report back to
 * this provider, which they hold weakly.
 */
#include "telbrin/strip/keyband/TLKeybandRecordingControlsProvider.h"

#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/strip/keyband/TLKeybandRecordingControlsController.h"
#include "telbrin/strip/keyband/TLKeybandRecordingControlsViewController.h"

void TLKeybandRecordingControlsProvider::declareKeys(PNKeys<Self>& keys) {
    keys.add("recordingControlsController", &Self::recordingControlsController, &Self::setRecordingControlsController);
}

void TLKeybandRecordingControlsProvider::setRecordingControlsController(Host host) {
    // Setting the same object again stops here, so no second adapter is made for it.
    if (!assignIfChanged("recordingControlsController", _recordingControlsController, host))
        return;
    // A TLCaptureController is used directly. Null also takes this branch and clears the capture
    // controller, so the adapter below is only made for a real host object.
    if (const auto controller = std::dynamic_pointer_cast<TLCaptureController>(host); controller || !host)
        return setCaptureController(controller);
    const auto adapter = PNMake<TLKeybandRecordingControlsController>();
    adapter->setExternalKeybandRecordingControlsController(host);
    setCaptureController(adapter);
}

std::shared_ptr<PNViewController> TLKeybandRecordingControlsProvider::makeRecordButtonController() {
    return PNMake<TLKeybandRecordingControlsViewController>();
}

std::shared_ptr<TLStripSourcePickerViewController> TLKeybandRecordingControlsProvider::makeSourcePicker() {
    const auto picker = PNMake<TLKeybandCaptureInputSourceSelectionViewController>();
    picker->setDelegate(PNWeak(this));
    return picker;
}

std::shared_ptr<PNViewController> TLKeybandRecordingControlsProvider::makeMicrophoneButtonController() {
    const auto button = PNMake<TLKeybandAudioCaptureDeviceSelectionButtonViewController>();
    button->setDelegate(PNWeak(this));
    return button;
}
