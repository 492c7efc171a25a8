/*
 * Lets the recording bar use a host's own recorder as if it were its capture controller. Questions
 * about sources and requests to select one go through ask, which is given the matching member
 * function of the host. The adapter declares no fields, so lists and selections stay with the
 * host.
 */
#pragma once

#include "telbrin/strip/shared/TLStripRecordingAdapter.h"

/// The adapter between a host's own recorder and the Keyrail recording bar.
class TLKeyrailRecordingControlsController : public TLStripRecordingAdapter,
                                             public TLKeyrailRecordingControlsControllingInternal {
    PN_OBJECT(TLKeyrailRecordingControlsController, TLStripRecordingAdapter);

public:
    using Host = TLKeyrailRecordingControlsControlling;
    using Sources = std::vector<TLKeyrailSource>;

    /// Held weakly.
    std::shared_ptr<Host> externalKeyrailRecordingControlsController() const { return hostModel<Host>(); }
    // The key passed to the base is the one under which declareKeys registers this property, so
    // the two must stay the same.
    void setExternalKeyrailRecordingControlsController(const std::shared_ptr<Host>& host) {
        setHostModel(TLKeyrailRecordingGeneration().externalModelKey, host);
    }

    // The answer is not stored here, so a later call asks again and can get a different list.
    Sources videoKeyrailInputSourceItems() const override { return ask(&Host::videoKeyrailInputSourceItems); }
    Sources audioKeyrailInputSourceItems() const override { return ask(&Host::audioKeyrailInputSourceItems); }
    Sources screenKeyrailInputSourceItems() const override { return ask(&Host::screenKeyrailInputSourceItems); }
    TLKeyrailSource selectedVideoKeyrailInputSourceItem() const override {
        return ask(&Host::selectedVideoKeyrailInputSourceItem);
    }
    TLKeyrailSource selectedAudioKeyrailInputSourceItem() const override {
        return ask(&Host::selectedAudioKeyrailInputSourceItem);
    }
    TLKeyrailSource selectedScreenKeyrailInputSourceItem() const override {
        return ask(&Host::selectedScreenKeyrailInputSourceItem);
    }
    // The item travels as an argument to the host's method. The selected getters above then report
    // what the host makes of it.
    void selectKeyrailInputSourceItem(const TLKeyrailSource& item) override {
        ask(&Host::selectKeyrailInputSourceItem, item);
    }

    // Calls to start or stop discovery end here and are not passed on to the host.
    void startDiscovingWirelessCaptureDevices() override {}
    void stopDiscovingWirelessCaptureDevices() override {}

private:
    static void declareKeys(PNKeys<Self>& keys);
};
