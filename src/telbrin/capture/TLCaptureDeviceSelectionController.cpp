/*
 * Keeps the chosen video and audio device connected to the session and follows devices as they
 * vanish, return or are taken by another application. What is held is read back from the session's
 * connections and the recorded failures; the fields behind the keys are only the published result.
 * A choice removes the devices held before, adds the new one and records an error if that fails.
 * Notifications and observations lead to refreshDevices, which handles losses, then returns, then
 * publishes. Only inputs in _ownedDeviceInputs are removed from the session.
 */
#include "telbrin/capture/TLCaptureDeviceSelectionController.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNRunLoop.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

template <class T>
void addOnce(std::vector<T>& list, const T& element) {
    if (!contains(list, element))
        list.push_back(element);
}

/// A device that can be reached both ways is offered once, by wire.
TLCaptureDevices presentDevices() {
    const TLCaptureDevices all = TLCaptureDevice::devices();
    TLCaptureDevices present = all;
    // The search runs over the untouched list, since erase_if moves elements of `present` about
    // while it works. The two entries are matched by their localized names.
    std::erase_if(present, [&](const auto& device) {
        return device->isExternalWireless() && std::any_of(all.begin(), all.end(), [&](const auto& other) {
                   return other->isExternal() && other->localizedName() == device->localizedName();
               });
    });
    return present;
}

std::shared_ptr<PNError> disconnectionError(const TLCaptureDevice& device) {
    // The text is localized first and the name put in afterwards, so the lookup uses the fixed
    // pattern.
    const auto naming = [&](std::string_view text) {
        return PNFormat(TLLocalizedString(text), device.localizedName());
    };
    return TLMakeMediaError(
        TLMediaErrorCode::DeviceWasDisconnected,
        {.description = naming("Recording stopped because the device “%@” was turned off or disconnected."),
         .recoverySuggestion = naming("Try turning on or reconnecting the device “%@” to continue recording.")});
}

} // namespace

TLCaptureDeviceSelectionController::TLCaptureDeviceSelectionController(std::shared_ptr<TLCaptureSession> session)
    : _captureSession(std::move(session)) {
    // Checked once here, because the other methods use the session without a test.
    if (!_captureSession)
        throw PNInvalidArgumentException("TLCaptureDeviceSelectionController needs a session.");
}

void TLCaptureDeviceSelectionController::didConstruct() {
    Base::didConstruct();
    for (const auto name : {TLCaptureDeviceWasConnectedNotification, TLCaptureDeviceWasDisconnectedNotification})
        _observations += PNNotificationCenter::defaultCenter().observe(
            name, nullptr, ifAlive([this](const PNNotification&) { scheduleRefresh(); }));
    // While the session is stopped, its devices are there for other applications to take.
    for (const char* keyPath :
         {"videoInput.device.inUseByAnotherApplication", "audioInput.device.inUseByAnotherApplication"})
        _observations += observe(keyPath, PNObserve::New, [this](const PNChange& change) {
            // Only the change to true matters here. The way back to false is followed by
            // inUseDidChange, for devices with a recorded in-use error.
            if (change.newValue.as<bool>())
                scheduleRefresh();
        });
    // Comes after the observers are in place, so that a change in between still leads to a
    // refresh.
    refreshDevices();
    TLAuditedLogProem(this);
}

TLCaptureDeviceSelectionController::~TLCaptureDeviceSelectionController() {
    const TLCaptureSession::Configuration configuration(*_captureSession);
    // Takes out only what this controller owns: removeDevice returns at once for a null device or
    // one whose input is not owned.
    for (const Medium* medium : {&_video, &_audio})
        removeDevice(medium->device, *medium);
    TLAuditedLogProem(this);
}

void TLCaptureDeviceSelectionController::declareKeys(PNKeys<Self>& keys) {
    keys.add("captureSession", &Self::captureSession);
    keys.add("videoDevice", &Self::videoDevice, &Self::setVideoDevice);
    keys.add("audioDevice", &Self::audioDevice, &Self::setAudioDevice);
    keys.add("videoInput", &Self::videoInput);
    keys.add("audioInput", &Self::audioInput);
    keys.add("availableVideoDevices", &Self::availableVideoDevices);
    keys.add("availableAudioDevices", &Self::availableAudioDevices);
    keys.add("hasDevicesWithErrors", &Self::hasDevicesWithErrors);
}

// Reading back

std::shared_ptr<TLCaptureDevice> TLCaptureDeviceSelectionController::connectedDevice(const Medium& medium) const {
    // Only the first file output counts. Without one, or without a connection for this media type,
    // no device is connected.
    const auto output = _captureSession->firstFileOutput();
    const auto connection = output ? output->connectionWithMediaType(medium.mediaType) : nullptr;
    return connection ? connection->input()->device() : nullptr;
}

// The connected device comes first, then those that failed. A failed device thus remains held, and
// stays the published choice with its error, until it is replaced or works again.
TLCaptureDevices TLCaptureDeviceSelectionController::heldDevices(const Medium& medium) const {
    TLCaptureDevices held;
    if (const Device device = connectedDevice(medium))
        held.push_back(device);
    for (const Failure& failure : medium.failures)
        addOnce(held, failure.device);
    return held;
}

std::shared_ptr<TLCaptureDeviceInput> TLCaptureDeviceSelectionController::ownedInput(const Device& device) const {
    for (const auto& input : _ownedDeviceInputs)
        if (input->device() == device)
            return input;
    return nullptr;
}

std::shared_ptr<PNError> TLCaptureDeviceSelectionController::errorForDevice(const TLCaptureDevice& device) const {
    // Video is searched first, so a muxed device that failed for both media reports its video
    // error.
    for (const Medium* medium : {&_video, &_audio})
        for (const Failure& failure : medium->failures)
            if (failure.device.get() == &device)
                return failure.error;
    return nullptr;
}

// Choosing

void TLCaptureDeviceSelectionController::setVideoDevice(std::shared_ptr<TLCaptureDevice> device) {
    // Null is allowed and means that no device is wanted.
    if (device && !device->delivers(TLMediaTypeVideo))
        throw PNInvalidArgumentException(
            "-[TLCaptureDeviceSelectionController addVideoDevicesObject:] Device must be a video or muxed device");
    chooseDevice(device, _video);
}

void TLCaptureDeviceSelectionController::setAudioDevice(std::shared_ptr<TLCaptureDevice> device) {
    if (device && !device->delivers(TLMediaTypeAudio))
        throw PNInvalidArgumentException(
            "-[TLCaptureDeviceSelectionController addAudioDevicesObject:] Device must be an audio or muxed device");
    chooseDevice(device, _audio);
}

// Takes over an input that was made elsewhere, which allows this controller to remove it later.
// The refresh is needed because publish shows only owned inputs.
void TLCaptureDeviceSelectionController::addDeviceInputToOwnedInputs(std::shared_ptr<TLCaptureDeviceInput> input) {
    if (!input || contains(_ownedDeviceInputs, input))
        return;
    _ownedDeviceInputs.push_back(std::move(input));
    refreshDevices();
}

void TLCaptureDeviceSelectionController::chooseDevice(const Device& device, Medium& medium) {
    const TLCaptureDevices held = heldDevices(medium);
    // Nothing to do if the device is the only one held; this includes one that has failed, so
    // choosing it again makes no new attempt. Null does not match here, as held lists contain no
    // null, and so it goes on to remove whatever is held.
    if (held == TLCaptureDevices{device})
        return;

    const TLCaptureSession::Configuration configuration(*_captureSession);
    for (const Device& other : held) {
        if (other != device) {
            clearError(other, medium);
            removeDevice(other, medium);
        }
    }
    // A device that can't be added is recorded with its error, which makes it held and lets the
    // refresh publish it as the choice.
    if (device && !contains(held, device))
        if (const auto error = addDevice(device, medium))
            setError(error, device, medium);
    refreshDevices();
}

std::shared_ptr<PNError> TLCaptureDeviceSelectionController::addDevice(const Device& device, const Medium& medium) {
    // Already connected for this medium counts as success, which is a null error.
    if (connectedDevice(medium) == device)
        return nullptr;

    const TLCaptureSession::Configuration configuration(*_captureSession);
    // A muxed device has one input for both media types.
    const auto& inputs = _captureSession->inputs();
    // Any input of the session is reused, whoever added it.
    const auto found =
        std::find_if(inputs.begin(), inputs.end(), [&](auto& input) { return input->device() == device; });
    auto input = found != inputs.end() ? *found : nullptr;
    if (!input) {
        std::shared_ptr<PNError> error;
        input = TLCaptureDeviceInput::deviceInputWithDevice(device, &error);
        // Leaves before the session has been changed, so a failure needs no undoing.
        if (!input)
            return error;
        // Added without connections, because connectInput then makes just those for the wanted
        // medium. For a muxed device the other medium stays unconnected until it is chosen too.
        _captureSession->addInputWithNoConnections(input);
    }
    // A reused input becomes owned as well, and may be removed with its device later.
    addOnce(_ownedDeviceInputs, input);
    connectInput(*input, medium);
    return nullptr;
}

void TLCaptureDeviceSelectionController::connectInput(const TLCaptureDeviceInput& input, const Medium& medium) {
    const auto connectTo = [&](const std::shared_ptr<TLCaptureOutput>& output) {
        if (!output)
            return;
        // An input of the host's, which is not ours to remove, may still be in the way.
        if (const auto former = output->connectionWithMediaType(medium.mediaType))
            _captureSession->removeConnection(*former);
        _captureSession->addConnection(PNMake<TLCaptureConnection>(input.portWithMediaType(medium.mediaType), output));
    };
    connectTo(_captureSession->firstFileOutput());
    // Audio also feeds the preview output, so that what is heard and metered is the device being
    // recorded. An output that does not exist is skipped.
    if (medium.mediaType == TLMediaTypeAudio)
        connectTo(_captureSession->firstAudioPreviewOutput());
}

void TLCaptureDeviceSelectionController::removeDevice(const Device& device, const Medium& medium) {
    const auto input = ownedInput(device);
    // Does nothing if the input is not owned, or if another device is connected for this medium.
    if (!input || connectedDevice(medium) != device)
        return;

    const TLCaptureSession::Configuration configuration(*_captureSession);
    // Goes through all outputs, since audio may be connected to the preview output as well as the
    // file output.
    for (const auto& output : _captureSession->outputs()) {
        const auto connection = output->connectionWithMediaType(medium.mediaType);
        if (connection && connection->input() == input)
            _captureSession->removeConnection(*connection);
    }
    // The input goes only when neither medium uses it. If a muxed camera serves both and is
    // removed for video, its video connections go, while the input and its audio connection stay.
    if (connectedDevice(_video) != device && connectedDevice(_audio) != device)
        removeOwnedInput(device);
}

void TLCaptureDeviceSelectionController::removeOwnedInput(const Device& device) {
    if (const auto input = ownedInput(device)) {
        // Taken off the list before it leaves the session, so that anyone told of the removal no
        // longer finds it owned. The local pointer keeps it alive until then.
        std::erase(_ownedDeviceInputs, input);
        _captureSession->removeInput(*input);
    }
}

// Following the devices. Observers may choose again in the midst of any of this, so it iterates over copies.

// Later, so that a device that is replaced by its successor is seen to go and to come in one refresh.
void TLCaptureDeviceSelectionController::scheduleRefresh() {
    PNRunLoop::main().perform(ifAlive([this] { refreshDevices(); }), PNRunLoopMode::Common);
}

// All steps work on one snapshot, and their order matters. If a device object is replaced by
// another with the same identifier, the first step records the old one as disconnected, the second
// finds that failure and adds the new one, and only then is the result published.
void TLCaptureDeviceSelectionController::refreshDevices() {
    const TLCaptureDevices present = presentDevices();
    handleLostDevices(present);
    reAddReturnedDevices(present);
    publish(_video, present);
    publish(_audio, present);
}

void TLCaptureDeviceSelectionController::handleLostDevices(const TLCaptureDevices& present) {
    const auto errorOfLoss = [&](const Device& device) -> std::shared_ptr<PNError> {
        if (!contains(present, device))
            return disconnectionError(*device);
        // A device that is present counts as lost only if its input is owned and another
        // application uses it. The availability check then supplies the error, or null if there is
        // none.
        return ownedInput(device) && device->isInUseByAnotherApplication() ? device->checkAvailability() : nullptr;
    };

    TLCaptureDevices lost;
    for (Medium* medium : {&_video, &_audio}) {
        for (const Device& device : heldDevices(*medium)) {
            if (const auto error = errorOfLoss(device)) {
                // Failed devices are held too, so they are examined again at each refresh. One
                // that was in use and is now unplugged gets the disconnection error, which lets
                // reAddReturnedDevices wait for it.
                setError(error, device, *medium);
                addOnce(lost, device);
            }
        }
    }
    // Inputs go only after both media have been examined. Removing one inside the loop would take
    // away its connections, and a muxed device lost for video would no longer be found under
    // audio.
    for (const Device& device : lost)
        removeOwnedInput(device);
}

void TLCaptureDeviceSelectionController::reAddReturnedDevices(const TLCaptureDevices& present) {
    for (const Device& device : present) {
        const auto awaitsIt = [&](const Failure& failure) {
            // Compared by identifier, since a returned device may be a new object. Only
            // disconnections are awaited here; devices in use elsewhere have their own
            // observation.
            return failure.device->uniqueID() == device->uniqueID() &&
                   TLIsMediaError(failure.error, TLMediaErrorCode::DeviceWasDisconnected);
        };
        // One call is enough even if both media wait, as attemptToReAddDevice goes through both.
        if (std::any_of(_video.failures.begin(), _video.failures.end(), awaitsIt) ||
            std::any_of(_audio.failures.begin(), _audio.failures.end(), awaitsIt))
            attemptToReAddDevice(device);
    }
}

void TLCaptureDeviceSelectionController::publish(Medium& medium, const TLCaptureDevices& present) {
    const TLCaptureDevices held = heldDevices(medium);
    // The connected device wins over failed ones, because it comes first in the held list.
    assignIfChanged(medium.deviceKey, medium.device, held.empty() ? nullptr : held.front());
    // Null if the device has failed and lost its input, or if its input is not owned.
    assignIfChanged(medium.inputKey, medium.input, ownedInput(medium.device));

    TLCaptureDevices available = present;
    std::erase_if(available, [&](const Device& device) { return !device->delivers(medium.mediaType); });
    // Held devices are listed even when absent, so a disconnected choice does not vanish from the
    // list. They are read again because observers of the assignments above may have chosen anew.
    for (const Device& device : heldDevices(medium))
        addOnce(available, device);
    const TLCaptureDevices& before = medium.availableDevices;
    // The order is disregarded: going from A, B to B, A announces nothing, while a device added or
    // gone does.
    if (!std::is_permutation(available.begin(), available.end(), before.begin(), before.end()))
        assign(medium.availableDevicesKey, medium.availableDevices, std::move(available));
}

void TLCaptureDeviceSelectionController::attemptToReAddDevice(const Device& device) {
    for (Medium* medium : {&_video, &_audio}) {
        std::vector<Failure> failures = medium->failures;
        // Leaves the failures of this device only, by identifier, and so includes those of a
        // former object for it.
        std::erase_if(failures,
                      [&](const Failure& failure) { return failure.device->uniqueID() != device->uniqueID(); });
        if (failures.empty() || !device->delivers(medium->mediaType))
            continue;

        const auto error = addDevice(device, *medium);
        if (error)
            setError(error, device, *medium);
        // Success clears all these failures. After an error, the one just recorded for this very
        // object must stay, while that of a former object goes: if A1 comes back as A2 and fails,
        // A2 carries the error and A1 is dropped.
        for (const Failure& failure : failures)
            if (!error || failure.device != device)
                clearError(failure.device, *medium);
        // An error for video ends the attempt, and audio is not tried.
        if (error)
            return;
    }
}

// Keeps at most one failure per device and medium by replacing the former one. The device must not
// be a reference into medium.failures, since the erasing would change it; callers pass theirs from
// copies.
void TLCaptureDeviceSelectionController::setError(const std::shared_ptr<PNError>& error, const Device& device,
                                                  Medium& medium) {
    {
        auto change = changing("hasDevicesWithErrors");
        std::erase_if(medium.failures, [&](const Failure& failure) { return failure.device == device; });
        medium.failures.push_back({device, error});
    }
    // Outside the inner scope, so that the change is finished before this call, which may itself
    // try to add the device again.
    updateInUseObservation(device);
}

void TLCaptureDeviceSelectionController::clearError(const Device& device, Medium& medium) {
    const auto isOfDevice = [&](const Failure& failure) { return failure.device == device; };
    // Without a failure to remove, no change is announced.
    if (std::none_of(medium.failures.begin(), medium.failures.end(), isOfDevice))
        return;
    {
        auto change = changing("hasDevicesWithErrors");
        std::erase_if(medium.failures, isOfDevice);
    }
    updateInUseObservation(device);
}

// Keeps a watch on the device exactly as long as its reported error is that another application
// uses it. Both setError and clearError call this after changing the failures.
void TLCaptureDeviceSelectionController::updateInUseObservation(const Device& device) {
    if (!TLIsMediaError(errorForDevice(*device), TLMediaErrorCode::DeviceInUseByAnotherApplication)) {
        _inUseObservations.erase(device);
    } else if (!_inUseObservations.contains(device)) {
        // The callback holds a plain pointer, so the watch does not keep its own device alive.
        // PNRetain supplies a reference for the duration of the call, in which this map entry, and
        // the key that holds the device, may be erased.
        _inUseObservations[device] = observe(*device, "inUseByAnotherApplication",
                                             [this, watched = device.get()] { inUseDidChange(PNRetain(watched)); });
        // It may have become free before the watch began.
        if (!device->isInUseByAnotherApplication())
            inUseDidChange(device);
    }
}

void TLCaptureDeviceSelectionController::inUseDidChange(const Device& device) {
    // Once the device is free it is added again. Success clears the error and thereby ends the
    // watch; if it is in use once more, the new error keeps the watch going.
    if (!device->isInUseByAnotherApplication())
        attemptToReAddDevice(device);
    // Needed in either case, since attemptToReAddDevice changes connections and failures but does
    // not publish them.
    refreshDevices();
}
