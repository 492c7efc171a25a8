/*
 * Lets the recording bar talk to a recorder that a host has written itself. The host is stored as
 * the base's host model, and each question about sources or selection is passed on through ask()
 * with a pointer to the host's method of the same name. Nothing about the sources is cached in
 * this class.
 */
#pragma once

#include "telbrin/strip/shared/TLStripRecordingAdapter.h"

/// The adapter between a host's own recorder and the Keyband recording bar.
class TLKeybandRecordingControlsController : public TLStripRecordingAdapter,
                                             public TLKeybandRecordingControlsControllingInternal {
    PN_OBJECT(TLKeybandRecordingControlsController, TLStripRecordingAdapter);

public:
    using Host = TLKeybandRecordingControlsControlling;
    using Sources = std::vector<TLKeybandSource>;

    /// Held weakly.
    std::shared_ptr<Host> externalKeybandRecordingControlsController() const { return hostModel<Host>(); }
    // The key goes along with the host because the base knows no Keyband names; it must be the one
    // registered in declareKeys.
    void setExternalKeybandRecordingControlsController(const std::shared_ptr<Host>& host) {
        setHostModel(TLKeybandRecordingGeneration().externalModelKey, host);
    }

    Sources videoKeybandInputSourceItems() const override { return ask(&Host::videoKeybandInputSourceItems); }
    Sources audioKeybandInputSourceItems() const override { return ask(&Host::audioKeybandInputSourceItems); }
    Sources screenKeybandInputSourceItems() const override { return ask(&Host::screenKeybandInputSourceItems); }
    TLKeybandSource selectedVideoKeybandInputSourceItem() const override {
        return ask(&Host::selectedVideoKeybandInputSourceItem);
    }
    TLKeybandSource selectedAudioKeybandInputSourceItem() const override {
        return ask(&Host::selectedAudioKeybandInputSourceItem);
    }
    TLKeybandSource selectedScreenKeybandInputSourceItem() const override {
        return ask(&Host::selectedScreenKeybandInputSourceItem);
    }
    // A selection takes the same route as the queries, with the chosen item as argument.
    void selectKeybandInputSourceItem(const TLKeybandSource& item) override {
        ask(&Host::selectKeybandInputSourceItem, item);
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
};
