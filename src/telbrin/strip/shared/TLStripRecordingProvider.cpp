/*
 * Makes the items of a recording bar on demand, from identifiers that join the generation's prefix
 * to an item name. `itemIdentifiers` picks what the bar lists from the recording state and the
 * controls type, and the bar is bound to that key. `makeItem` goes the other way: it strips the
 * prefix and turns the name into a space, or into a view controller inside a custom or popover
 * item. The controllers are bound to this object's "captureController", so replacing the model
 * here reaches them too. `selectSource` and `showMicrophoneList` act later on the microphone item,
 * if it has been made.
 */
#include "telbrin/strip/shared/TLStripRecordingProvider.h"

#include "platform/runtime/PNNumbers.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

// The items' identifiers, without their generation's prefix.
constexpr std::string_view recordButtonItem = "recordingControls";
constexpr std::string_view sourcePickerItem = "captureInputSourceSelection";
constexpr std::string_view microphoneButtonItem = "audioCaptureDeviceSelectionButton";
constexpr std::string_view microphoneListItem = "audioCaptureDeviceSelection";
constexpr std::string_view flexibleSpaceItem = "customFlexibleSpace";
constexpr std::string_view fixedSpaceItem = "customFixedSpace";

constexpr double fixedSpaceWidth = 4;

} // namespace

void TLStripRecordingProvider::declareKeys(PNKeys<Self>& keys) {
    keys.add("captureController", &Self::captureController, &Self::setCaptureController);
    keys.add("controlsType", &Self::controlsType, &Self::setControlsType);
    keys.add("optionKeyPressed", &Self::isOptionKeyPressed, &Self::setOptionKeyPressed);
    // The value is computed and never stored, so these dependencies are what tells a bound bar to
    // read it again. They cover both things that `itemIdentifiers()` looks at.
    keys.add("itemIdentifiers", &Self::itemIdentifiers).dependsOn("captureController.recording", "controlsType");
}

void TLStripRecordingProvider::didConstruct() {
    Base::didConstruct();
    TLAuditedLogProem(this);
}

TLStripRecordingProvider::~TLStripRecordingProvider() {
    TLAuditedLogProem(this);
}

void TLStripRecordingProvider::setControlsType(TLRecordingControlsType type) {
    if (assignIfChanged("controlsType", _controlsType, type))
        passControlsTypeToPicker();
}

void TLStripRecordingProvider::passControlsTypeToPicker() {
    using enum TLRecordingControlsType;
    // Relies on the order of the enumerators from Camera to Screen. The picker is null until its
    // item is made, and `makeViewController` calls this again then, so a type set earlier is not
    // lost.
    if (_sourcePicker && _controlsType >= Camera && _controlsType <= Screen)
        _sourcePicker->setControlsType(_controlsType);
}

// The bar

std::shared_ptr<PNKeyrail> TLStripRecordingProvider::makeBarOfControls() {
    auto bar = makeBar();
    bar->bind("defaultItemIdentifiers", *this, "itemIdentifiers");
    return bar;
}

std::string TLStripRecordingProvider::identifierOf(std::string_view itemName) const {
    return std::string(_generation.itemPrefix).append(itemName);
}

PNKeyrail::Identifiers TLStripRecordingProvider::itemIdentifiers() const {
    PNKeyrail::Identifiers items{identifierOf(recordButtonItem), std::string(PNKeyrailItemIdentifierFlexibleSpace)};
    // While recording, the bar has two entries. Otherwise it has four, or six for a screen
    // recording. No model counts as not recording.
    if (_captureController && _captureController->isRecording())
        return items;
    items.insert(items.end(), {identifierOf(sourcePickerItem), identifierOf(flexibleSpaceItem)});
    if (_controlsType == TLRecordingControlsType::Screen)
        items.insert(items.end(),
                     {std::string(PNKeyrailItemIdentifierFixedSpaceSmall), identifierOf(microphoneButtonItem)});
    return items;
}

// Its items

std::shared_ptr<PNKeyrailItem> TLStripRecordingProvider::makeItem(std::string_view identifier) {
    if (!identifier.starts_with(_generation.itemPrefix))
        return nullptr;
    // A view into the caller's string, used only during this call.
    const std::string_view name = identifier.substr(_generation.itemPrefix.size());
    if (name == flexibleSpaceItem)
        return PNMake<PNSpaceKeyrailItem>(identifier, 0, PNInfinity);
    // Equal minimum and maximum widths keep this space at 4 points, whereas the one above may grow
    // without limit.
    if (name == fixedSpaceItem)
        return PNMake<PNSpaceKeyrailItem>(identifier, fixedSpaceWidth, fixedSpaceWidth);

    const auto controller = makeViewController(name);
    if (!controller)
        return nullptr;
    controller->bind("captureController", *this, "captureController");
    // The microphone button is the exception: its view becomes the collapsed face of a popover,
    // whose own bar holds the list.
    if (name != microphoneButtonItem)
        return makeCustomItem(identifier, controller);
    const auto popover = PNMake<PNPopoverKeyrailItem>(
        identifier, makeBar({identifierOf(fixedSpaceItem), identifierOf(microphoneListItem)}));
    popover->setCollapsedRepresentation(controller->view());
    return popover;
}

std::shared_ptr<PNViewController> TLStripRecordingProvider::makeViewController(std::string_view itemName) {
    if (itemName == recordButtonItem) {
        auto controller = makeRecordButtonController();
        controller->bind("optionKeyPressed", *this, "optionKeyPressed");
        return controller;
    }
    if (itemName == sourcePickerItem) {
        // Kept so that later changes of "controlsType" reach this picker. If the item is made
        // again, the newer picker takes its place.
        _sourcePicker = makeSourcePicker();
        passControlsTypeToPicker();
        return _sourcePicker;
    }
    if (itemName == microphoneListItem) {
        // Not stored in `_sourcePicker`, so a change of "controlsType" leaves this list showing
        // microphones.
        const auto list = makeSourcePicker();
        list->setControlsType(TLRecordingControlsType::MicrophoneList);
        return list;
    }
    // The popover item is given just the view, so this member is what keeps the controller alive
    // after `makeItem` returns.
    if (itemName == microphoneButtonItem)
        return _microphoneButtonController = makeMicrophoneButtonController();
    return nullptr;
}

void TLStripRecordingProvider::selectSource(const TLStripSource& source) {
    // The extra reference keeps the model alive through the call, even if the selection leads to
    // "captureController" being replaced.
    const Model model = _captureController;
    _generation.select(model.get(), source);
    // Does nothing if the microphone item has not been made, as when the bar has not shown a
    // screen recording.
    if (const auto item = madeItem<PNPopoverKeyrailItem>(identifierOf(microphoneButtonItem)))
        item->dismissPopover();
}

void TLStripRecordingProvider::showMicrophoneList() {
    if (const auto item = madeItem<PNPopoverKeyrailItem>(identifierOf(microphoneButtonItem)))
        item->showPopover();
}
