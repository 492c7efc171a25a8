/*
 * Works out from the controls type and the generation's sources which control the picker needs,
 * and keeps it in step with the model. `sources` reads the model anew at each call, and the key
 * dependencies carry changes to the observers set up in `loadView`. A change of the items refills
 * the controls, while a change of selection or recording only refreshes their state. A tap goes
 * the other way, through `didSelect`, after which the controls are set again from the model.
 */
#include "telbrin/strip/shared/TLStripSourcePickerViewController.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNSegmentedControl.h"
#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLViewAdditions.h"

using enum TLRecordingControlsType;

namespace {

// Null for a negative index or one past the end, such as segment 1 in a list of one source.
TLStripSource sourceAt(const TLStripSources& sources, int index) {
    return index >= 0 && index < std::ssize(sources.items) ? sources.items[static_cast<std::size_t>(index)] : nullptr;
}

// Null for a button without a represented object; `canChoose` then answers false.
TLStripSource sourceOf(const PNButton& button) {
    const PNValue& represented = button.cell()->representedObject();
    return represented.isObject() ? represented.as<TLStripSource>() : nullptr;
}

} // namespace

void TLStripSourcePickerViewController::declareKeys(PNKeys<Self>& keys) {
    constexpr const char* items = "captureInputSourceItems";
    keys.add("controlsType", &Self::controlsType, &Self::setControlsType);
    keys.add(items, &Self::captureInputSourceItems).dependsOn("sources", "controlsType");
    keys.add("selectedCaptureInputSourceItem", &Self::selectedCaptureInputSourceItem)
        .dependsOn("selectedSources", "controlsType");
    // The keys that depend on the items follow `controlsType` too, since the items key itself
    // depends on it.
    keys.add("selectionWithSegmentedControlPossible", &Self::isSelectionWithSegmentedControlPossible).dependsOn(items);
    keys.add("showsSegmentedControl", &Self::showsSegmentedControl).dependsOn(items);
    keys.add("showsScrollViewWithButtons", &Self::showsScrollViewWithButtons).dependsOn(items);
    keys.add("showsAdditionalAudioCaptureInputSourceItems", &Self::showsAdditionalAudioCaptureInputSourceItems)
        .dependsOn(items);
    keys.add("showsLabel", &Self::showsLabel).dependsOn(items);
    keys.add("labelStringValue", &Self::labelStringValue).dependsOn("controlsType");
    keys.action("actionSegmentedControlSelectionChanged:", &Self::segmentSelected);
}

// What shows

TLStripSources TLStripSourcePickerViewController::sources() const {
    switch (_controlsType) {
    case Camera: return _generation.video.read(captureController().get());
    case Screen: return _generation.screen.read(captureController().get());
    case Microphone:
    case MicrophoneList: return microphones();
    }
    // Reached only for a value that is none of the four enumerators.
    return {};
}

bool TLStripSourcePickerViewController::isSelectionWithSegmentedControlPossible() const {
    if (_controlsType == Camera)
        return captureController() && captureController()->canAssociateAudioAndVideoDevices();
    // Two microphones or screens give a segmented control and three give buttons. `MicrophoneList`
    // fails the first test, so even two of its items become buttons.
    return (_controlsType == Microphone || _controlsType == Screen) && sources().items.size() < 3;
}

bool TLStripSourcePickerViewController::showsSegmentedControl() const {
    return sources().items.size() == 2 && isSelectionWithSegmentedControlPossible();
}

bool TLStripSourcePickerViewController::showsScrollViewWithButtons() const {
    return sources().items.size() >= 2 && !isSelectionWithSegmentedControlPossible();
}

// A single microphone is enough here, whereas the sources themselves need two. The row lies inside
// the scroll view, so it also needs that to be visible.
bool TLStripSourcePickerViewController::showsAdditionalAudioCaptureInputSourceItems() const {
    return _controlsType == Camera && !microphones().items.empty();
}

bool TLStripSourcePickerViewController::showsLabel() const {
    return _controlsType == Camera ? !isSelectionWithSegmentedControlPossible() : _controlsType != Screen;
}

std::optional<std::string> TLStripSourcePickerViewController::labelStringValue() const {
    if (_controlsType == Camera)
        return TLLocalizedString("KEYRAIL_CAPTURE_DEVICE_SELECTION_CAMERA_LABEL");
    if (_controlsType == Microphone || _controlsType == MicrophoneList)
        return TLLocalizedString("KEYRAIL_CAPTURE_DEVICE_SELECTION_AUDIO_LABEL");
    return std::nullopt;
}

// Following the model

void TLStripSourcePickerViewController::loadView() {
    const auto container = TLMakeView();
    PNLayoutConstraint::activate({container->heightAnchor() == PNKeyrailWindow::height});
    setView(container);
    // `Initial` runs `rebuildControls` at once, and that adds layouts to the view, so `setView`
    // has to come first.
    _observations += observe("captureInputSourceItems", PNObserve::Initial, [this] { rebuildControls(); });
    for (const char* keyPath : {"selectedCaptureInputSourceItem", "captureController.recording"})
        _observations += observe(keyPath, [this] { updateControlStates(); });
}

void TLStripSourcePickerViewController::rebuildControls() {
    if (!_segmentedControl && showsSegmentedControl())
        addSegmentedControl();
    if (!_sourceRow && showsScrollViewWithButtons())
        addButtonRows();
    // `addButtonRows` sets both rows together, so testing one is enough. They are refilled even
    // while their layout is hidden.
    if (_sourceRow) {
        fillButtonRow(*_sourceRow, sources());
        fillButtonRow(*_microphoneRow, microphones());
    }
    updateControlStates();
}

void TLStripSourcePickerViewController::updateControlStates() {
    // One reading serves both the titles and the selection, so they cannot disagree within an
    // update.
    const TLStripSources current = sources();
    if (_sourceRow) {
        updateButtonStates(*_sourceRow, current);
        updateButtonStates(*_microphoneRow, microphones());
    }
    if (!_segmentedControl)
        return;
    // Stays in force when neither of the two sources is selected, which clears the highlight.
    int selectedSegment = PNSegmentedControl::noSegment;
    for (const int segment : {0, 1}) {
        const TLStripSource source = sourceAt(current, segment);
        _segmentedControl->setLabel(source ? source->title().value_or("") : "", segment);
        _segmentedControl->setEnabledForSegment(canChoose(source), segment);
        if (source && current.isSelected(source))
            selectedSegment = segment;
    }
    _segmentedControl->setSelectedSegment(selectedSegment);
}

void TLStripSourcePickerViewController::updateButtonStates(PNStackView& row, const TLStripSources& sources) const {
    for (const auto& view : row.viewsInGravity(PNStackViewGravity::Trailing)) {
        // The cast relies on `fillButtonRow` putting nothing but buttons in the trailing gravity.
        auto& button = static_cast<PNButton&>(*view);
        // `canChoose` is false during a recording, so the whole row is disabled then, yet the
        // selected button stays on.
        button.setEnabled(canChoose(sourceOf(button)));
        button.setState(PNControlStateFromBool(sources.isSelected(sourceOf(button))));
    }
}

// Choosing. A tap has changed its control, whether or not the model goes along.

void TLStripSourcePickerViewController::sourceButtonPressed(PNObject* sender) {
    const auto* button = dynamic_cast<PNButton*>(sender);
    // The second assertion reports a source that `didSelect` turned down. `sourceOf` is reached
    // only if the sender is a button.
    if (PNParameterAssert(button != nullptr, "[sender isKindOfClass:[PNButton class]]"))
        PNParameterAssert(didSelect(sourceOf(*button)), _generation.sourceButtonCondition);
    updateControlStates();
}

void TLStripSourcePickerViewController::segmentSelected() {
    // With no segment selected, or one without a source, `didSelect` is handed null.
    if (_segmentedControl)
        didSelect(sourceAt(sources(), _segmentedControl->selectedSegment()));
    // Puts the highlight back on the model's selection if the choice was not taken up.
    updateControlStates();
}
