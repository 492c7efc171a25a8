/*
 * Builds the recording bar and connects it to whatever records. A TLCaptureController goes to the
 * shared base as it is, while another kind of host is first wrapped in an adapter. The bar names a
 * single group item, which makeItem builds around the inherited controls, and other identifiers go
 * to the base. The remaining factories supply the record button, the source picker and the
 * microphone button, and the last two report back to this provider.
 */
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsProvider.h"

#include "platform/toolkit/PNApplication.h"
#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsController.h"
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsViewController.h"

namespace {
// makeKeyrail lists this identifier and makeItem recognises it, so both must use the same one.
constexpr std::string_view groupItem = "telbrin.keyrail.recording.recordingControlsGroup";
}

void TLKeyrailRecordingControlsProvider::declareKeys(PNKeys<Self>& keys) {
    keys.add("recordingControlsController", &Self::recordingControlsController, &Self::setRecordingControlsController);
}

void TLKeyrailRecordingControlsProvider::setRecordingControlsController(Host host) {
    // Setting the same host again stops here, which keeps the adapter already in use.
    if (!assignIfChanged("recordingControlsController", _recordingControlsController, host))
        return;
    // Null takes this way too: the cast gives null, and null is passed on without an adapter. A
    // host of another class also casts to null, but it fails the second test and goes on to be
    // wrapped.
    if (const auto controller = std::dynamic_pointer_cast<TLCaptureController>(host); controller || !host)
        return setCaptureController(controller);
    const auto adapter = PNMake<TLKeyrailRecordingControlsController>();
    // The adapter gets its host before the base gets the adapter, so it can answer as soon as the
    // base asks it something.
    adapter->setExternalKeyrailRecordingControlsController(host);
    setCaptureController(adapter);
}

std::shared_ptr<PNKeyrail> TLKeyrailRecordingControlsProvider::makeKeyrail() {
    return makeBar({groupItem});
}

std::shared_ptr<PNKeyrailItem> TLKeyrailRecordingControlsProvider::makeItem(std::string_view identifier) {
    if (identifier != groupItem)
        return Base::makeItem(identifier);
    const auto group = PNMake<PNGroupKeyrailItem>(identifier, makeBarOfControls());
    // Read once, when the group is made.
    group->setGroupUserInterfaceLayoutDirection(PNApplication::shared().userInterfaceLayoutDirection());
    return group;
}

std::shared_ptr<PNViewController> TLKeyrailRecordingControlsProvider::makeRecordButtonController() {
    return PNMake<TLKeyrailRecordingControlsViewController>();
}

std::shared_ptr<TLStripSourcePickerViewController> TLKeyrailRecordingControlsProvider::makeSourcePicker() {
    const auto picker = PNMake<TLKeyrailCaptureInputSourceSelectionViewController>();
    // A weak reference, so the picker does not keep its provider alive.
    picker->setDelegate(PNWeak(this));
    return picker;
}

std::shared_ptr<PNViewController> TLKeyrailRecordingControlsProvider::makeMicrophoneButtonController() {
    const auto button = PNMake<TLKeyrailAudioCaptureDeviceSelectionButtonViewController>();
    button->setDelegate(PNWeak(this));
    return button;
}
