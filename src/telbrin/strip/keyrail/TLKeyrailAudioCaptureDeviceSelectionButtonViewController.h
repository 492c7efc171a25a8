/*
 * Turns a press of the microphone button into a request to its delegate to present the device
 * popover.
 */
#pragma once

#include "telbrin/strip/shared/TLStripMicrophoneButtonViewController.h"

class TLKeyrailAudioCaptureDeviceSelectionButtonViewController;

class TLKeyrailAudioCaptureDeviceSelectionButtonViewControllerDelegate {
public:
    virtual void presentDeviceSelectionPopover(TLKeyrailAudioCaptureDeviceSelectionButtonViewController&) {}

protected:
    // Protected and not virtual, so a delegate can't be deleted through this interface; it is not
    // an owning type.
    ~TLKeyrailAudioCaptureDeviceSelectionButtonViewControllerDelegate() = default;
};

/// The microphone button of the Keyrail bar.
class TLKeyrailAudioCaptureDeviceSelectionButtonViewController : public TLStripMicrophoneButtonViewController {
    PN_OBJECT(TLKeyrailAudioCaptureDeviceSelectionButtonViewController, TLStripMicrophoneButtonViewController);

public:
    using Delegate = TLKeyrailAudioCaptureDeviceSelectionButtonViewControllerDelegate;

    TLKeyrailAudioCaptureDeviceSelectionButtonViewController() : Base(TLKeyrailRecordingGeneration()) {}

    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

protected:
    // The delegate is locked for the length of the call, so it can't go away in the middle. With
    // none set, or one already destroyed, nothing is presented.
    void presentPopover() override {
        if (const auto listener = delegate())
            listener->presentDeviceSelectionPopover(*this);
    }

private:
    static void declareKeys(PNKeys<Self>& keys) { followSources(keys, TLKeyrailRecordingGeneration()); }

    std::weak_ptr<Delegate> _delegate;
};
