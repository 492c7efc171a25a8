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
    moveDiscoveryTo(nullptr);
}

void TLKeyrailCaptureInputSourceSelectionViewController::viewWillAppear() {
    Base::viewWillAppear();
    _modelObservation =
        observe("captureController", PNObserve::Initial, [this] { moveDiscoveryTo(captureController()); });
}

void TLKeyrailCaptureInputSourceSelectionViewController::viewDidDisappear() {
    Base::viewDidDisappear();
    _modelObservation = {};
    moveDiscoveryTo(nullptr);
}

void TLKeyrailCaptureInputSourceSelectionViewController::moveDiscoveryTo(const Model& model) {
    const auto next = std::dynamic_pointer_cast<TLKeyrailRecordingControlsControllingInternal>(model);
    const auto former = std::exchange(_discoveringModel, next);
    if (former == next)
        return;
    if (former)
        former->stopDiscovingWirelessCaptureDevices();
    if (next)
        next->startDiscovingWirelessCaptureDevices();
}
