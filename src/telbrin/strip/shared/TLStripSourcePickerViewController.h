#pragma once

#include "telbrin/strip/shared/TLStripRecordingViewController.h"

class PNSegmentedControl;
class PNStackView;

/// What a recording bar or a picker lets the user choose.
enum class TLRecordingControlsType : std::int64_t {
    Camera = 0,
    Microphone = 1,
    Screen = 2,
    /// For a picker only: the microphones, always as buttons.
    MicrophoneList = 3,
};

/// Lets the user choose a source: between two with a segmented control, and among more with a scrolling row of
/// buttons. With fewer it shows nothing. Cameras that do not bring their microphones along are always buttons, and
/// the microphones follow them. It is the delegate who acts on a choice; the controls show the model's selection.
///
/// Each getter is an observable key, named without its "is".
class TLStripSourcePickerViewController : public TLStripRecordingViewController {
    PN_OBJECT(TLStripSourcePickerViewController, TLStripRecordingViewController);

public:
    TLRecordingControlsType controlsType() const { return _controlsType; }
    void setControlsType(TLRecordingControlsType type) { assignIfChanged("controlsType", _controlsType, type); }

    std::vector<TLStripSource> captureInputSourceItems() const { return sources().items; }
    TLStripSource selectedCaptureInputSourceItem() const { return sources().selected; }
    bool isSelectionWithSegmentedControlPossible() const;
    bool showsSegmentedControl() const;
    bool showsScrollViewWithButtons() const;
    bool showsAdditionalAudioCaptureInputSourceItems() const;
    bool showsLabel() const;
    std::optional<std::string> labelStringValue() const;

protected:
    explicit TLStripSourcePickerViewController(const TLStripRecordingGeneration& generation)
        : _generation(generation) {}

    /// Tells the delegate. Answers false for a source that is not of the subclass's generation.
    virtual bool didSelect(const TLStripSource& source) = 0;
    void sourceButtonPressed(PNObject* sender);
    void loadView() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    TLStripSources sources() const;
    TLStripSources microphones() const { return _generation.audio.read(captureController().get()); }

    // TLStripSourcePickerLayout.cpp
    std::shared_ptr<PNView> makeCaption();
    void addSegmentedControl();
    void addButtonRows();
    void addLayout(const std::shared_ptr<PNView>& layout, std::string_view showsKey);
    void fillButtonRow(PNStackView& row, const TLStripSources& sources);

    void rebuildControls();
    void updateControlStates();
    void updateButtonStates(PNStackView& row, const TLStripSources& sources) const;
    bool canChoose(const TLStripSource& source) const { return source && source->isEnabled() && !isRecording(); }
    void segmentSelected();

    const TLStripRecordingGeneration& _generation;
    TLRecordingControlsType _controlsType = TLRecordingControlsType::Camera;
    // Each layout is made when it is first needed, and kept.
    std::shared_ptr<PNSegmentedControl> _segmentedControl;
    std::shared_ptr<PNStackView> _sourceRow;
    std::shared_ptr<PNStackView> _microphoneRow;
    PNObservations _observations;
};
