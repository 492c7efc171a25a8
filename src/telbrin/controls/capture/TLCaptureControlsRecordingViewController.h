#pragma once

#include "telbrin/capture/TLRecordingOperation.h"
#include "telbrin/controls/capture/TLCaptureControlsViewController.h"

class PNButton;
class TLKeyrailRecordingControlsProvider;

/// The base of the capture sets that have a record button. What that button does follows the controller's status and
/// the Option key; while a recording is being finished it does nothing.
///
/// Keys: "optionKeyPressed", "recordButtonEnabled", "recordButtonImage", "redDotHidden". Main thread.
class TLCaptureControlsRecordingViewController : public TLCaptureControlsViewController {
    PN_OBJECT(TLCaptureControlsRecordingViewController, TLCaptureControlsViewController);

public:
    bool isOptionKeyPressed() const { return _isOptionKeyPressed; }
    void setOptionKeyPressed(bool isPressed) { assignIfChanged("optionKeyPressed", _isOptionKeyPressed, isPressed); }
    void flagsChanged(const PNEvent& event) override;

    const std::shared_ptr<PNButton>& recordButton() const { return _recordButton; }
    /// The set keeps its target, action and label. It also becomes the initial first responder.
    void setRecordButton(std::shared_ptr<PNButton> button);
    bool recordButtonEnabled() const;
    std::shared_ptr<PNImage> recordButtonImage() const;
    /// The dot shows while the button offers to start or to resume.
    bool isRedDotHidden() const;

    /// Made on first use. It builds the set's bar for the control strip.
    const std::shared_ptr<TLKeyrailRecordingControlsProvider>& keyrailRecordingControlsProvider();
    std::shared_ptr<PNKeyrail> makeKeyrail() override;

protected:
    void didConstruct() override;
    /// The image of that name, in the size that suits the set.
    virtual std::shared_ptr<PNImage> recordButtonImageNamed(std::string_view name) const;

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::optional<TLRecordingOperation> nextOperation() const;
    void syncRecordButtonWithCaptureStatus();

    bool _isOptionKeyPressed = false;
    std::shared_ptr<PNButton> _recordButton;
    std::shared_ptr<TLKeyrailRecordingControlsProvider> _keyrailProvider;
    PNObservations _observations;
};
