#include "telbrin/strip/keyrail/TLKeyrailCaptureInputSourceSelectionViewController.h"

void TLKeyrailCaptureInputSourceSelectionViewController::declareKeys(PNKeys<Self>& keys) {
    followSources(keys, TLKeyrailRecordingGeneration());
    keys.action(TLKeyrailRecordingGeneration().sourceButtonAction, &Self::sourceButtonPressed);
}

bool TLKeyrailCaptureInputSourceSelectionViewController::didSelect(const TLStripSource& source) {
    const auto item = std::dynamic_pointer_cast<TLKeyrailCaptureInputSourceItem>(source);
    if (const auto listener = delegate(); listener && item)
        listener->didSelectKeyrailCaptureInputSourceItem(*this, item);
    return item != nullptr;
}

TLKeyrailCaptureInputSourceSelectionViewController::~TLKeyrailCaptureInputSourceSelectionViewController() {
    stopDiscovery();
}

// Discovery runs from appearing to disappearing, on the model that was there when the picker appeared: another model
// that comes meanwhile is not asked to look, and the first is still told to stop.

void TLKeyrailCaptureInputSourceSelectionViewController::viewWillAppear() {
    Base::viewWillAppear();
    if (_isDiscovering)
        return;
    _isDiscovering = true;
    _discoveringModel = std::dynamic_pointer_cast<TLKeyrailRecordingControlsControllingInternal>(captureController());
    if (_discoveringModel)
        _discoveringModel->startDiscovingWirelessCaptureDevices();
}

void TLKeyrailCaptureInputSourceSelectionViewController::viewDidDisappear() {
    Base::viewDidDisappear();
    stopDiscovery();
}

void TLKeyrailCaptureInputSourceSelectionViewController::stopDiscovery() {
    if (!std::exchange(_isDiscovering, false))
        return;
    if (const auto model = std::exchange(_discoveringModel, nullptr))
        model->stopDiscovingWirelessCaptureDevices();
}
