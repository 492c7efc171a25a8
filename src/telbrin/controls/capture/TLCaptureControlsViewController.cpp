/*
 * Connects a set of capture controls to its controller and its host view, and runs the menu in
 * which sources and quality are chosen. The menu is rebuilt from the controller's lists through
 * menuNeedsUpdate(), and each choice carries its own object, which the action methods read back
 * and hand to the controller. Opening the menu starts the search for wireless devices, and the end
 * of the interaction or the set's destruction stops it. Controller and host are weak references,
 * so each use locks them first and does nothing if they are gone.
 */
#include "telbrin/controls/capture/TLCaptureControlsViewController.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/controls/widgets/TLMenuAdditions.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"

namespace {

constexpr const char* selectSourceAction = "takeSelectedCaptureDeviceInputSourceItemFromRepresentedObjectOf:";
constexpr const char* selectQualityAction = "takeSelectedCaptureQualityItemFromRepresentedObjectOf:";

// Returns null if the sender is not a menu item, and the actions then leave the selection as it
// is.
template <class Choice>
std::shared_ptr<Choice> choiceOf(PNObject* menuItem) {
    const auto* item = dynamic_cast<PNMenuItem*>(menuItem);
    return item ? item->representedObject().as<std::shared_ptr<Choice>>() : nullptr;
}

} // namespace

void TLCaptureControlsViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("captureController", &Self::captureController, &Self::setCaptureController);
    keys.add("captureView", &Self::captureView, &Self::setCaptureView);
    keys.action("captureDeviceSelectionButtonPressed:", &Self::captureDeviceSelectionButtonPressed);
    keys.action(selectSourceAction, &Self::takeSelectedCaptureDeviceInputSourceItemFromRepresentedObjectOf);
    keys.action(selectQualityAction, &Self::takeSelectedCaptureQualityItemFromRepresentedObjectOf);
}

void TLCaptureControlsViewController::didConstruct() {
    Base::didConstruct();
    // Enabled states are set by hand when the menu is filled: headers are off, and sources are off
    // during a recording. Automatic enabling would override them.
    _menu->setAutoenablesItems(false);
    _menu->setDelegate(PNWeak(this));
    _menu->setFont(PNFont::systemFontOfSize(PNFont::smallSystemFontSize));

    // A device that turns up or vanishes while the menu is open changes these lists, and the menu
    // is refilled on the spot.
    for (const char* keyPath : {"captureController.audioInputSourceItems", "captureController.videoInputSourceItems"})
        _observations += observe(keyPath, [this] { menuNeedsUpdate(*_menu); });
    _observations +=
        PNNotificationCenter::defaultCenter().observe(PNMenuDidCompleteInteractionNotification, _menu.get(),
                                                      ifAlive([this](const PNNotification&) { stopDiscovering(); }));
}

TLCaptureControlsViewController::~TLCaptureControlsViewController() {
    // The set may go away with its menu still open, and the controller would then go on searching.
    stopDiscovering();
}

void TLCaptureControlsViewController::setCaptureController(const std::shared_ptr<TLCaptureController>& controller) {
    if (controller == captureController())
        return;
    // The open menu lists the old controller's items, so it is closed before the new controller is
    // put in place.
    _menu->cancelTrackingWithoutAnimation();
    assign("captureController", _captureController, controller);
}

void TLCaptureControlsViewController::setCaptureView(const std::shared_ptr<TLCaptureControlsHost>& view) {
    if (view != captureView())
        assign("captureView", _captureView, view);
}

std::shared_ptr<PNImage> TLCaptureControlsViewController::backgroundBackdropViewMaskImage() const {
    return TLImageNamed("InlineControlsRegularBackdropViewMask");
}

void TLCaptureControlsViewController::showControlsForAuxiliaryControl() {
    // The host may already be gone, in which case there is nothing to keep on screen.
    if (const auto host = captureView())
        host->showControlsForAuxiliaryControl();
}

void TLCaptureControlsViewController::hideControlsForAuxiliaryControl() {
    if (const auto host = captureView())
        host->hideControlsForAuxiliaryControl();
}

// The menu

void TLCaptureControlsViewController::captureDeviceSelectionButtonPressed(PNObject* sender) {
    auto* button = dynamic_cast<PNButton*>(sender);
    if (PNParameterAssert(button, "[sender isKindOfClass:[PNButton class]]"))
        TLPopUpMenuPositioningItem(*_menu, nullptr, *button);
    else
        _menu->popUpMenuPositioningItem(nullptr, {}, dynamic_cast<PNView*>(sender));
}

void TLCaptureControlsViewController::menuNeedsUpdate(PNMenu& menu) {
    if (&menu != _menu.get())
        return;
    // The items are removed before the controller is checked, so a detached set has an empty menu
    // and not the choices of its last controller.
    _menu->removeAllItems();
    const auto controller = captureController();
    if (!controller)
        return;

    // An empty list adds no header either. The sources are disabled during a recording, whereas
    // the qualities further down stay enabled.
    const auto addSources = [&](std::string_view titleKey, const TLCaptureDeviceInputSourceItems& sources,
                                const PNValue& selected) {
        if (!sources.empty())
            addSectionHeader(titleKey);
        for (const auto& source : sources)
            addChoice(source->localizedDisplayName(), selectSourceAction, source, selected)
                ->setEnabled(!controller->isRecording());
    };
    addSources("Camera", controller->videoInputSourceItems(), controller->selectedVideoInputSourceItem());
    addSources("Microphone", controller->audioInputSourceItems(), controller->selectedAudioInputSourceItem());

    if (!controller->captureQualityItems().empty())
        addSectionHeader("Quality");
    for (const auto& quality : controller->captureQualityItems())
        addChoice(quality->localizedName(), selectQualityAction, quality, controller->selectedQualityItem());
}

void TLCaptureControlsViewController::addSectionHeader(std::string_view titleKey) {
    // The separator depends on what is already there: with no cameras, "Microphone" is the first
    // entry and gets none above it.
    if (_menu->numberOfItems() > 0)
        _menu->addItem(PNMenuItem::separatorItem());
    _menu->addItemWithTitle(TLLocalizedString(titleKey))->setEnabled(false);
}

std::shared_ptr<PNMenuItem> TLCaptureControlsViewController::addChoice(std::string title, const char* action,
                                                                       const PNValue& choice, const PNValue& selected) {
    auto item = _menu->addItemWithTitle(std::move(title), action, this);
    item->setIndentationLevel(1);
    // The action methods get only the menu item, and this object is how they learn what was
    // chosen.
    item->setRepresentedObject(choice);
    // The mark comes from comparing the choice with the controller's selection at the time of
    // filling, so it is renewed with each rebuild.
    item->setState(PNControlStateFromBool(choice == selected));
    return item;
}

void TLCaptureControlsViewController::takeSelectedCaptureDeviceInputSourceItemFromRepresentedObjectOf(
    PNObject* menuItem) {
    const auto source = choiceOf<TLCaptureDeviceInputSourceItem>(menuItem);
    if (const auto controller = captureController(); controller && source)
        controller->selectInputSourceItem(source);
}

void TLCaptureControlsViewController::takeSelectedCaptureQualityItemFromRepresentedObjectOf(PNObject* menuItem) {
    const auto quality = choiceOf<TLCaptureQualityItem>(menuItem);
    if (const auto controller = captureController(); controller && quality)
        controller->setSelectedQualityItem(quality);
}

void TLCaptureControlsViewController::menuWillOpen(PNMenu&) {
    // A controller that is already searching is not started again, so one start is matched by one
    // stop.
    if (const auto controller = captureController(); controller && _discoveringController.expired()) {
        // The controller is remembered apart from the set's own, so that the stop goes to the one
        // that was started, even if the set has been given another since.
        _discoveringController = controller;
        controller->startDiscovingWirelessCaptureDevices();
    }
}

void TLCaptureControlsViewController::stopDiscovering() {
    // The exchange clears the reference first, so a second call, such as the destructor's after
    // the menu has closed, finds nothing to stop.
    if (const auto controller = std::exchange(_discoveringController, {}).lock())
        controller->stopDiscovingWirelessCaptureDevices();
}
