#pragma once

#include "telbrin/strip/shared/TLStripProvider.h"
#include "telbrin/strip/shared/TLStripSourcePickerViewController.h"

/// Builds a recording bar: the record button and, unless it is recording, a picker of sources. For a screen recording
/// there is a microphone button too. Set or bind "recordingControlsController", pass the Option key on, and hand
/// `keyrail` on from a responder. Items and their controllers are made when the strip first asks for them.
///
/// Keys: "captureController", "controlsType", "optionKeyPressed". Main thread.
class TLStripRecordingProvider : public TLStripProvider {
    PN_OBJECT(TLStripRecordingProvider, TLStripProvider);

public:
    using Model = std::shared_ptr<TLStripRecordingModel>;

    ~TLStripRecordingProvider() override;

    /// What the items work with: a `TLCaptureController`, or an adapter for the host's own object.
    const Model& captureController() const { return _captureController; }
    void setCaptureController(Model model) {
        assignIfChanged("captureController", _captureController, std::move(model));
    }

    /// Camera, microphone or screen. With any other, the picker stays as it was.
    TLRecordingControlsType controlsType() const { return _controlsType; }
    void setControlsType(TLRecordingControlsType type);

    bool isOptionKeyPressed() const { return _isOptionKeyPressed; }
    void setOptionKeyPressed(bool isPressed) { assignIfChanged("optionKeyPressed", _isOptionKeyPressed, isPressed); }

protected:
    explicit TLStripRecordingProvider(const TLStripRecordingGeneration& generation) : _generation(generation) {}
    void didConstruct() override;

    virtual std::shared_ptr<PNViewController> makeRecordButtonController() = 0;
    virtual std::shared_ptr<TLStripSourcePickerViewController> makeSourcePicker() = 0;
    virtual std::shared_ptr<PNViewController> makeMicrophoneButtonController() = 0;

    /// The one bar that lists the items, and follows the recording.
    std::shared_ptr<PNKeyrail> makeBarOfControls();
    std::shared_ptr<PNKeyrailItem> makeItem(std::string_view identifier) override;
    void selectSource(const TLStripSource& source);
    void showMicrophoneList();

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::string identifierOf(std::string_view itemName) const;
    PNKeyrail::Identifiers itemIdentifiers() const;
    std::shared_ptr<PNViewController> makeViewController(std::string_view itemName);
    void passControlsTypeToPicker();

    const TLStripRecordingGeneration& _generation;
    Model _captureController;
    TLRecordingControlsType _controlsType = TLRecordingControlsType::Camera;
    bool _isOptionKeyPressed = false;
    std::shared_ptr<TLStripSourcePickerViewController> _sourcePicker;
    /// Its item holds only its view.
    std::shared_ptr<PNViewController> _microphoneButtonController;
};
