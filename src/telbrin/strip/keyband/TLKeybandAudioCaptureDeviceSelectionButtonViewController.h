/*
 * Turns the base's request for a popover into a call on a weakly held delegate. The recording
 * generation goes to both the base constructor and the key declarations, and the two must match.
 */
#pragma once

#include "telbrin/strip/shared/TLStripMicrophoneButtonViewController.h"

class TLKeybandAudioCaptureDeviceSelectionButtonViewController;

// The method has an empty body, so a delegate may leave it out. The protected destructor keeps
// anyone from deleting a delegate through this type.
class TLKeybandAudioCaptureDeviceSelectionButtonViewControllerDelegate {
public:
    virtual void presentDeviceSelectionPopover(TLKeybandAudioCaptureDeviceSelectionButtonViewController&) {}

protected:
    ~TLKeybandAudioCaptureDeviceSelectionButtonViewControllerDelegate() = default;
};

/// The microphone button of the Keyband bar.
class TLKeybandAudioCaptureDeviceSelectionButtonViewController : public TLStripMicrophoneButtonViewController {
    PN_OBJECT(TLKeybandAudioCaptureDeviceSelectionButtonViewController, TLStripMicrophoneButtonViewController);

public:
    using Delegate = TLKeybandAudioCaptureDeviceSelectionButtonViewControllerDelegate;

    TLKeybandAudioCaptureDeviceSelectionButtonViewController() : Base(TLKeybandRecordingGeneration()) {}

    std::shared_ptr<Delegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { _delegate = std::move(delegate); }

protected:
    void presentPopover() override {
        // The local keeps the delegate alive during the call; with none set, or one that has gone,
        // nothing is presented.
        if (const auto listener = delegate())
            listener->presentDeviceSelectionPopover(*this);
    }

private:
    static void declareKeys(PNKeys<Self>& keys) { followSources(keys, TLKeybandRecordingGeneration()); }

    std::weak_ptr<Delegate> _delegate;
};
