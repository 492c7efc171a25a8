#include "platform/media/capture/TLCaptureDeviceInput.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/media/capture/private/CaptureFeed.h"
#include "platform/runtime/PNQueue.h"

namespace {

constexpr double restartDelay = 1;

} // namespace

std::shared_ptr<TLCaptureDeviceInput>
TLCaptureDeviceInput::deviceInputWithDevice(std::shared_ptr<TLCaptureDevice> device, std::shared_ptr<PNError>* error) {
    const auto obstacle =
        device ? device->checkAvailability() : TLMakeMediaError(TLMediaErrorCode::DeviceWasDisconnected);
    if (error)
        *error = obstacle;
    return obstacle ? nullptr : PNMake<TLCaptureDeviceInput>(std::move(device));
}

TLCaptureDeviceInput::TLCaptureDeviceInput(std::shared_ptr<TLCaptureDevice> device)
    : _device(std::move(device)), _feed(std::make_unique<CaptureFeed>()) {}

TLCaptureDeviceInput::~TLCaptureDeviceInput() = default;

void TLCaptureDeviceInput::declareKeys(PNKeys<Self>& keys) {
    keys.add("device", &Self::device);
}

void TLCaptureDeviceInput::didConstruct() {
    Base::didConstruct();
    for (const std::string_view mediaType : {TLMediaTypeVideo, TLMediaTypeAudio})
        if (_device->delivers(mediaType))
            _ports.push_back(PNMake<TLCaptureInputPort>(PNWeak(this), mediaType));

    _observations += observe("device.connected", [this] { connectionDidChange(); });
    _observations +=
        observe("device.activeInputSource", PNObserve::Old | PNObserve::New, [this](const PNChange& change) {
            if (change.oldValue != change.newValue)
                restartStream();
        });
}

std::shared_ptr<TLCaptureInputPort> TLCaptureDeviceInput::portWithMediaType(std::string_view mediaType) const {
    for (const auto& port : _ports)
        if (port->mediaType() == mediaType)
            return port;
    return nullptr;
}

void TLCaptureDeviceInput::setRunning(bool isRunning) {
    if (std::exchange(_isRunning, isRunning) != isRunning)
        restartStream();
}

void TLCaptureDeviceInput::restartStream() {
    _restartTimer.invalidate();
    _stream.reset();
    const unsigned number = ++_streamNumber;
    if (!_isRunning || !_device->isConnected())
        return;

    const auto didFail = ifAlive([this, number](const std::shared_ptr<PNError>& error) {
        if (number == _streamNumber)
            streamDidFail(error);
    });
    _feed->setFailureHandler([didFail](const std::shared_ptr<PNError>& error) {
        PNQueue::main().async([didFail = didFail, error]() mutable { didFail(error); });
    });
    _stream = _device->startStream(*_feed);
}

void TLCaptureDeviceInput::streamDidFail(const std::shared_ptr<PNError>& error) {
    _stream.reset();
    _restartTimer = PNTimer::after(restartDelay, PNQueue::main(), ifAlive([this] { restartStream(); }));
    if (const auto session = _session.lock())
        session->inputDidFail(*this, error);
    // No event tells a device that another application has taken it: it finds out when it is asked.
    _device->checkAvailability();
}

void TLCaptureDeviceInput::connectionDidChange() {
    restartStream();
    const auto session = _session.lock();
    if (session && !_device->isConnected())
        session->inputDidFail(*this, TLMakeMediaError(TLMediaErrorCode::DeviceWasDisconnected));
    if (session)
        session->applyConfiguration();
}
