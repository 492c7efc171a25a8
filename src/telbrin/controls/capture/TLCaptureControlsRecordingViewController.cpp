/*
 * Keeps a record button in step with what it would do next. The controller's status and the Option
 * key feed nextOperation(), and image, dot, enabled state, label and action are all derived from
 * its result, so they cannot disagree. Image, dot and enabled state reach the views through
 * dependent keys, while label, target and action are pushed by
 * syncRecordButtonWithCaptureStatus(). The control strip's provider is bound to the same
 * controller and Option key state.
 */
#include "telbrin/controls/capture/TLCaptureControlsRecordingViewController.h"

#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "telbrin/capture/TLCaptureController.h"
#include "telbrin/strip/keyrail/TLKeyrailRecordingControlsProvider.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLImageAdditions.h"

using Symbol = TLRecordingOperation::Symbol;

void TLCaptureControlsRecordingViewController::declareKeys(PNKeys<Self>& keys) {
    keys.add("optionKeyPressed", &Self::isOptionKeyPressed, &Self::setOptionKeyPressed);
    // This key has no accessor and serves as a relay: a change of status or of the Option key
    // announces it, and with it the keys below and the observer in didConstruct().
    keys.add("nextOperation").dependsOn("captureController.status", "optionKeyPressed");
    keys.add("recordButtonImage", &Self::recordButtonImage).dependsOn("nextOperation");
    keys.add("redDotHidden", &Self::isRedDotHidden).dependsOn("nextOperation");
    PNKey& enabled = keys.add("recordButtonEnabled", &Self::recordButtonEnabled).dependsOn("nextOperation");
    // Which permission counts depends on the operation, so the enabled state has to be recomputed
    // when any of them changes.
    for (const std::string_view key : TLRecordingPermissionKeys)
        enabled.dependsOn("captureController." + std::string(key));
}

void TLCaptureControlsRecordingViewController::didConstruct() {
    Base::didConstruct();
    _observations += observe("nextOperation", [this] { syncRecordButtonWithCaptureStatus(); });
    // After Alt+Tab, it is another window that hears of the key's release.
    _observations += observe(PNApplication::shared(), "keyWindow", [this] { setOptionKeyPressed(false); });
}

void TLCaptureControlsRecordingViewController::flagsChanged(const PNEvent& event) {
    setOptionKeyPressed(event.hasModifier(PNEventModifierFlags::Option));
}

std::optional<TLRecordingOperation> TLCaptureControlsRecordingViewController::nextOperation() const {
    const auto controller = captureController();
    // No operation is on offer while a recording is being finished: the image is null, the dot
    // hidden, and the button disabled with an empty action.
    if (controller && controller->isFinishingRecording())
        return std::nullopt;
    // Without a controller both states count as false, so a detached set still has an operation
    // and an image to show. recordButtonEnabled() checks for the controller itself and keeps the
    // button disabled.
    return TLRecordingOperation::next(controller && controller->isRecording(), controller && controller->isPaused(),
                                      _isOptionKeyPressed);
}

void TLCaptureControlsRecordingViewController::setRecordButton(std::shared_ptr<PNButton> button) {
    // The button is used here before the next line moves it away.
    setInitialFirstResponder(button);
    _recordButton = std::move(button);
    // The observer only runs on later changes, so a new button has to be given its present label,
    // target and action at once.
    syncRecordButtonWithCaptureStatus();
}

void TLCaptureControlsRecordingViewController::syncRecordButtonWithCaptureStatus() {
    if (!_recordButton)
        return;
    const auto operation = nextOperation();
    _recordButton->setAccessibilityLabel(operation ? TLLocalizedString(operation->accessibilityLabelKey) : "");
    _recordButton->setTarget(captureController().get());
    _recordButton->setAction(std::string(operation ? operation->action : ""));
}

bool TLCaptureControlsRecordingViewController::recordButtonEnabled() const {
    const auto controller = captureController();
    const auto operation = nextOperation();
    // The order matters: controller and operation are both dereferenced in the last term.
    return controller && operation && controller->valueForKeyPath(operation->permissionKey).as<bool>();
}

std::shared_ptr<PNImage> TLCaptureControlsRecordingViewController::recordButtonImage() const {
    if (const auto operation = nextOperation()) {
        switch (operation->symbol) {
        case Symbol::Record: return recordButtonImageNamed("CaptureRecordTemplate");
        case Symbol::Pause: return recordButtonImageNamed("CapturePauseTemplate");
        case Symbol::Stop: return recordButtonImageNamed("CaptureStopTemplate");
        }
    }
    return nullptr;
}

std::shared_ptr<PNImage> TLCaptureControlsRecordingViewController::recordButtonImageNamed(std::string_view name) const {
    return TLImageNamed(name);
}

bool TLCaptureControlsRecordingViewController::isRedDotHidden() const {
    const auto operation = nextOperation();
    return !operation || operation->symbol != Symbol::Record;
}

const std::shared_ptr<TLKeyrailRecordingControlsProvider>&
TLCaptureControlsRecordingViewController::keyrailRecordingControlsProvider() {
    if (!_keyrailProvider) {
        _keyrailProvider = PNMake<TLKeyrailRecordingControlsProvider>();
        // Bindings keep the provider current when the controller is attached, replaced or detached
        // after this first call.
        bindObject(_keyrailProvider, "recordingControlsController", "captureController");
        bindObject(_keyrailProvider, "optionKeyPressed", "optionKeyPressed");
    }
    return _keyrailProvider;
}

std::shared_ptr<PNKeyrail> TLCaptureControlsRecordingViewController::makeKeyrail() {
    return keyrailRecordingControlsProvider()->keyrail();
}
