// The devices in use: choosing the first ones, and saying what is wrong with them.

#include "telbrin/capture/TLCaptureController.h"

#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/runtime/PNFormat.h"
#include "telbrin/capture/TLCaptureDeviceSelectionController.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLErrorAdditions.h"

namespace {

using Device = std::shared_ptr<TLCaptureDevice>;

// One text for each check in `disabledDescription`. They are looked up with `TLLocalizedString`
// when needed, not stored translated.
struct DisabledTexts {
    std::string_view noneConnected;
    std::string_view noneSelected;
    std::string_view isOff;
};

constexpr DisabledTexts cameraTexts{"There is no connected camera.", "No camera selected.", "The camera is off."};
constexpr DisabledTexts microphoneTexts{"There is no connected microphone.", "No microphone selected.",
                                        "The microphone is off."};

// The first check that applies wins: without any device the text is `noneConnected`, though
// nothing is selected either. A suspended device counts as off only while it is connected. No
// value means that nothing stands in the way.
std::optional<std::string> disabledDescription(const TLCaptureDevices& available, const Device& selected,
                                               const DisabledTexts& texts) {
    if (available.empty())
        return TLLocalizedString(texts.noneConnected);
    if (!selected)
        return TLLocalizedString(texts.noneSelected);
    if (selected->isSuspended() && selected->isConnected())
        return TLLocalizedString(texts.isOff);
    return std::nullopt;
}

// Neither a missing device nor one without an error gives a text.
std::optional<std::string> errorDescription(const TLCaptureDeviceSelectionController& selection, const Device& device) {
    const auto error = device ? selection.errorForDevice(*device) : nullptr;
    return error ? std::optional(TLLocalizedSummary(*error)) : std::nullopt;
}

// Tries the default device of the wanted type, then the default muxed one, which carries sound and
// picture together, and then the first available. Null only if there is none of these.
Device defaultDevice(std::string_view mediaType, const TLCaptureDevices& available) {
    for (const std::string_view type : {mediaType, TLMediaTypeMuxed})
        if (Device device = TLCaptureDevice::defaultDeviceWithMediaType(type))
            return device;
    return available.empty() ? nullptr : available.front();
}

/// The camera itself, or a device in its housing.
Device microphoneOfCamera(const Device& camera) {
    // Covers two cases: null stays null, and a camera that delivers sound itself is its own
    // microphone.
    if (!camera || camera->delivers(TLMediaTypeAudio))
        return camera;
    // The first linked device with sound is taken. Null tells the caller to look elsewhere.
    for (const Device& linked : camera->linkedDevices())
        if (linked->delivers(TLMediaTypeAudio))
            return linked;
    return nullptr;
}

} // namespace

void TLCaptureController::declareDeviceKeys(PNKeys<Self>& keys) {
    // The paths go through the controller's key rather than to one selection object, because each
    // attached session brings a new selection controller and the dependent keys have to follow it.
    const auto selection = [](const char* keyPath) {
        return std::string("captureDeviceSelectionController.") + keyPath;
    };

    keys.add("captureDeviceSelectionController", &Self::captureDeviceSelectionController);
    keys.add("videoInput", &Self::videoInput).dependsOn(selection("videoInput"));
    keys.add("audioInput", &Self::audioInput).dependsOn(selection("audioInput"));
    // The input is a dependency too: without one the size is NaN, even if a camera is selected.
    keys.add("contentDimensions", &Self::contentDimensions)
        .dependsOn(selection("videoDevice.activeFormat"), "videoInput");

    // Lists the camera's and the microphone's keys alike, since the preview flags decide at run
    // time which of the two is described.
    keys.add("deviceDisabledDescription", &Self::deviceDisabledDescription)
        .dependsOn("videoPreviewEnabled", selection("availableVideoDevices"), selection("videoDevice.connected"),
                   selection("videoDevice.suspended"))
        .dependsOn("audioPreviewEnabled", selection("availableAudioDevices"), selection("audioDevice.connected"),
                   selection("audioDevice.suspended"));
    // An error is looked up by device, so the text can change with the errors or with the choice
    // of device.
    keys.add("videoDeviceErrorDescription", &Self::videoDeviceErrorDescription)
        .dependsOn(selection("hasDevicesWithErrors"), selection("videoDevice"));
    keys.add("audioDeviceErrorDescription", &Self::audioDeviceErrorDescription)
        .dependsOn(selection("hasDevicesWithErrors"), selection("audioDevice"));
    keys.add("deviceErrorDescription", &Self::deviceErrorDescription)
        .dependsOn("videoDeviceErrorDescription", "audioDeviceErrorDescription");
}

std::shared_ptr<TLCaptureDeviceInput> TLCaptureController::videoInput() const {
    return _deviceSelection ? _deviceSelection->videoInput() : nullptr;
}

std::shared_ptr<TLCaptureDeviceInput> TLCaptureController::audioInput() const {
    return _deviceSelection ? _deviceSelection->audioInput() : nullptr;
}

// Asks for the input first, so a selected camera that has no input gives no size. An input also
// implies that `_deviceSelection` is not null.
DWSize TLCaptureController::contentDimensions() const {
    const Device camera = videoInput() ? _deviceSelection->videoDevice() : nullptr;
    return camera && camera->activeFormat() ? camera->activeFormat()->presentationDimensions() : DWSize(PNNaN, PNNaN);
}

// Judges one device at most. With both previews on only the camera is looked at, so a microphone
// that is off gives no text here. The microphone is described only when the video preview is off.
std::optional<std::string> TLCaptureController::deviceDisabledDescription() const {
    if (!_deviceSelection)
        return std::nullopt;
    const TLCaptureDeviceSelectionController& selection = *_deviceSelection;
    if (_isVideoPreviewEnabled)
        return disabledDescription(selection.availableVideoDevices(), selection.videoDevice(), cameraTexts);
    if (_isAudioPreviewEnabled)
        return disabledDescription(selection.availableAudioDevices(), selection.audioDevice(), microphoneTexts);
    return std::nullopt;
}

std::optional<std::string> TLCaptureController::videoDeviceErrorDescription() const {
    return _deviceSelection ? errorDescription(*_deviceSelection, _deviceSelection->videoDevice()) : std::nullopt;
}

std::optional<std::string> TLCaptureController::audioDeviceErrorDescription() const {
    return _deviceSelection ? errorDescription(*_deviceSelection, _deviceSelection->audioDevice()) : std::nullopt;
}

// Errors "A" and "B" give "A", a line break and "B"; a single error stands alone. With neither,
// the empty `audio` is returned, so there is no value.
std::optional<std::string> TLCaptureController::deviceErrorDescription() const {
    const auto video = videoDeviceErrorDescription();
    const auto audio = audioDeviceErrorDescription();
    if (video && audio)
        return PNFormat("%@\n%@", *video, *audio);
    return video ? video : audio;
}

// Looks for an input that already feeds the session's file output. If the connection exists, its
// input is handed to the selection controller and true tells the caller to choose no device, so a
// host's own set-up is kept. A default session is built without inputs, so there a device gets
// chosen.
bool TLCaptureController::adoptInput(std::string_view mediaType) {
    const auto output = _session->firstFileOutput();
    const auto connection = output ? output->connectionWithMediaType(mediaType) : nullptr;
    if (connection)
        PNRetain(_deviceSelection.get())->addDeviceInputToOwnedInputs(connection->input());
    return connection != nullptr;
}

void TLCaptureController::chooseVideoInput() {
    if (adoptInput(TLMediaTypeVideo))
        return;
    // Held in a local, since setting the device can run observers that set another session and so
    // replace `_deviceSelection`.
    const auto selection = _deviceSelection;
    selection->setVideoDevice(defaultDevice(TLMediaTypeVideo, selection->availableVideoDevices()));
}

// Prefers an input that is already connected, then the microphone of the selected camera, then a
// default one. With a camera whose linked device delivers sound, that device wins over the default
// microphone.
void TLCaptureController::chooseAudioInput() {
    if (adoptInput(TLMediaTypeAudio))
        return;
    const auto selection = _deviceSelection;
    // Relies on `chooseVideoInput` having run before if video is wanted. Without a camera this is
    // null, and the default microphone is used.
    const Device microphone = microphoneOfCamera(selection->videoDevice());
    selection->setAudioDevice(microphone ? microphone
                                         : defaultDevice(TLMediaTypeAudio, selection->availableAudioDevices()));
}
