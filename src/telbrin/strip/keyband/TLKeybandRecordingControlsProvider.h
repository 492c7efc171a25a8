/*
 * Declares the recording provider, which stands between the host's recorder, the shared recording
 * bar and two Keyband controls. The host sets a recorder, makeKeyrail builds the bar, and the
 * delegate methods turn events from the picker and the microphone button into calls on the shared
 * base.
 */
#pragma once

#include "telbrin/strip/keyband/TLKeybandAudioCaptureDeviceSelectionButtonViewController.h"
#include "telbrin/strip/keyband/TLKeybandCaptureInputSourceSelectionViewController.h"
#include "telbrin/strip/shared/TLStripRecordingProvider.h"

/// The Keyband recording bar. Only hosts make one.
class TLKeybandRecordingControlsProvider : public TLStripRecordingProvider,
                                           public TLKeybandCaptureInputSourceSelectionViewControllerDelegate,
                                           public TLKeybandAudioCaptureDeviceSelectionButtonViewControllerDelegate {
    PN_OBJECT(TLKeybandRecordingControlsProvider, TLStripRecordingProvider);

public:
    using Host = std::shared_ptr<TLKeybandRecordingControlsControlling>;

    TLKeybandRecordingControlsProvider() : Base(TLKeybandRecordingGeneration()) {}

    /// A `TLCaptureController`, or an object of the host's own.
    const Host& recordingControlsController() const { return _recordingControlsController; }
    void setRecordingControlsController(Host host);

    std::shared_ptr<PNKeyrail> makeKeyrail() override { return makeBarOfControls(); }
    // The picker's own argument is ignored: the item alone decides what selectSource receives.
    void didSelectKeybandCaptureInputSourceItem(TLKeybandCaptureInputSourceSelectionViewController&,
                                                const TLKeybandSource& item) override {
        selectSource(item);
    }
    void presentDeviceSelectionPopover(TLKeybandAudioCaptureDeviceSelectionButtonViewController&) override {
        showMicrophoneList();
    }

protected:
    std::shared_ptr<PNViewController> makeRecordButtonController() override;
    std::shared_ptr<TLStripSourcePickerViewController> makeSourcePicker() override;
    std::shared_ptr<PNViewController> makeMicrophoneButtonController() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    // Kept as the host passed it in, so the getter returns that object and not the adapter. This
    // strong reference also keeps a custom recorder alive, since the adapter holds it only weakly.
    Host _recordingControlsController;
};
