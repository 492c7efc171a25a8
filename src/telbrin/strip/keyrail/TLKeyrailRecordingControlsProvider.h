/*
 * Declares the provider of the recording bar, which also receives what the user does in the source
 * picker and the microphone button. Both events are forwarded straight to inherited methods, so
 * the logic for them is shared with the base. The recorder enters through one property, and the
 * protected factories supply the Keyrail views.
 */
#pragma once

#include "telbrin/strip/keyrail/TLKeyrailAudioCaptureDeviceSelectionButtonViewController.h"
#include "telbrin/strip/keyrail/TLKeyrailCaptureInputSourceSelectionViewController.h"
#include "telbrin/strip/shared/TLStripRecordingProvider.h"

/// The Keyrail recording bar. Its items stand in a group, which runs in the direction of the user's language.
class TLKeyrailRecordingControlsProvider : public TLStripRecordingProvider,
                                           public TLKeyrailCaptureInputSourceSelectionViewControllerDelegate,
                                           public TLKeyrailAudioCaptureDeviceSelectionButtonViewControllerDelegate {
    PN_OBJECT(TLKeyrailRecordingControlsProvider, TLStripRecordingProvider);

public:
    using Host = std::shared_ptr<TLKeyrailRecordingControlsControlling>;

    TLKeyrailRecordingControlsProvider() : Base(TLKeyrailRecordingGeneration()) {}

    /// A `TLCaptureController`, or an object of the host's own.
    const Host& recordingControlsController() const { return _recordingControlsController; }
    // Null is accepted and passes a null controller on. Setting the present host again has no
    // effect.
    void setRecordingControlsController(Host host);

    std::shared_ptr<PNKeyrail> makeKeyrail() override;
    // The picker that reports the choice is ignored, since the item alone says what to select.
    void didSelectKeyrailCaptureInputSourceItem(TLKeyrailCaptureInputSourceSelectionViewController&,
                                                const TLKeyrailSource& item) override {
        selectSource(item);
    }
    void presentDeviceSelectionPopover(TLKeyrailAudioCaptureDeviceSelectionButtonViewController&) override {
        showMicrophoneList();
    }

protected:
    // Answers the group for its own identifier and leaves the others to the base.
    std::shared_ptr<PNKeyrailItem> makeItem(std::string_view identifier) override;
    std::shared_ptr<PNViewController> makeRecordButtonController() override;
    std::shared_ptr<TLStripSourcePickerViewController> makeSourcePicker() override;
    std::shared_ptr<PNViewController> makeMicrophoneButtonController() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    // This strong reference matters for a host that is wrapped, because the adapter holds it
    // weakly. Without it, the host could be gone while the bar still asks it for sources.
    Host _recordingControlsController;
};
