#pragma once

#include "telbrin/strip/shared/TLStripRecordingViewController.h"

class PNButton;

/// A wide button that starts, pauses, resumes or stops the recording, and beside it, while there is one, its time and
/// size. The button sends its action straight to the model.
///
/// Keys: "optionKeyPressed", "redDotViewHidden".
class TLStripRecordButtonViewController : public TLStripRecordingViewController {
    PN_OBJECT(TLStripRecordButtonViewController, TLStripRecordingViewController);

public:
    bool isOptionKeyPressed() const { return _isOptionKeyPressed; }
    void setOptionKeyPressed(bool isPressed) { assignIfChanged("optionKeyPressed", _isOptionKeyPressed, isPressed); }
    /// Null until the view has been loaded.
    const std::shared_ptr<PNButton>& recordButton() const { return _recordButton; }
    bool isRedDotViewHidden() const { return !isRecording() || captureController()->isPaused(); }

protected:
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<PNView> makeStatusView();
    void updateRecordButton();

    bool _isOptionKeyPressed = false;
    std::shared_ptr<PNButton> _recordButton;
    PNObservation _buttonObservation;
};
