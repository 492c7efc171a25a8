#include "platform/media/capture/TLCaptureDevice.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/private/DeviceRegistry.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNotificationCenter.h"

namespace {

constinit bool isDiscoveringWirelessDevices = false;

} // namespace

// The devices that there are

TLCaptureDevices TLCaptureDevice::devices() {
    return DeviceRegistry::shared().devices();
}

void TLCaptureDevice::prepareDevices() {
    DeviceRegistry::shared().prepare();
}

std::shared_ptr<TLCaptureDevice> TLCaptureDevice::deviceWithUniqueID(std::string_view uniqueID) {
    for (const auto& device : devices())
        if (device->uniqueID() == uniqueID)
            return device;
    return nullptr;
}

std::shared_ptr<TLCaptureDevice> TLCaptureDevice::defaultDeviceWithMediaType(std::string_view mediaType) {
    return DeviceRegistry::shared().defaultDevice(mediaType);
}

void TLCaptureDevice::registerDevice(std::shared_ptr<TLCaptureDevice> device) {
    DeviceRegistry::shared().add(std::move(device));
}

void TLCaptureDevice::unregisterDevice(TLCaptureDevice& device) {
    DeviceRegistry::shared().remove(PNRetain(&device));
}

bool TLCaptureDevice::discoversWirelessDevices() {
    return isDiscoveringWirelessDevices;
}

void TLCaptureDevice::setDiscoversWirelessDevices(bool discovers) {
    isDiscoveringWirelessDevices = discovers;
    PNNotificationCenter::defaultCenter().post(TLCaptureWirelessDiscoveryDidChangeNotification, nullptr);
}

// One device

TLCaptureDevice::TLCaptureDevice(Properties properties) : _properties(std::move(properties)) {
    if (!inputSources().empty())
        _activeInputSourceID = inputSources().front().inputSourceID;
}

void TLCaptureDevice::declareKeys(PNKeys<Self>& keys) {
    keys.add("connected", &Self::isConnected);
    keys.add("suspended", &Self::isSuspended);
    keys.add("inUseByAnotherApplication", &Self::isInUseByAnotherApplication);
    keys.add("activeFormat", &Self::activeFormat);
    keys.add("inputSources", &Self::inputSources);
    keys.add("activeInputSource", &Self::activeInputSource).dependsOn("inputSources");
}

std::string TLCaptureDevice::description() const {
    return PNFormat("%@ %@", Base::description(), localizedName());
}

TLCaptureDevices TLCaptureDevice::linkedDevices() const {
    TLCaptureDevices linked;
    for (const std::string& identifier : _properties.linkedDeviceIDs)
        if (auto device = deviceWithUniqueID(identifier))
            linked.push_back(std::move(device));
    return linked;
}

std::shared_ptr<PNError> TLCaptureDevice::checkAvailability() {
    if (!_isConnected)
        return TLMakeMediaError(TLMediaErrorCode::DeviceWasDisconnected);
    if (!_isInUseByAnotherApplication)
        return nullptr;
    return TLMakeMediaError(
        TLMediaErrorCode::DeviceInUseByAnotherApplication,
        {.description = PNFormat("The device “%@” is being used by another application.", localizedName())});
}

void TLCaptureDevice::setConnected(bool isConnected) {
    assignIfChanged("connected", _isConnected, isConnected);
}

void TLCaptureDevice::setSuspended(bool isSuspended) {
    assignIfChanged("suspended", _isSuspended, isSuspended);
}

void TLCaptureDevice::setInUseByAnotherApplication(bool isInUse) {
    assignIfChanged("inUseByAnotherApplication", _isInUseByAnotherApplication, isInUse);
}

void TLCaptureDevice::setActiveFormat(std::optional<TLCaptureDeviceFormat> format) {
    assignIfChanged("activeFormat", _properties.format, format);
}

std::optional<TLCaptureDeviceInputSource> TLCaptureDevice::inputSourceWithID(std::string_view inputSourceID) const {
    for (const TLCaptureDeviceInputSource& source : inputSources())
        if (source.inputSourceID == inputSourceID)
            return source;
    return std::nullopt;
}

std::optional<TLCaptureDeviceInputSource> TLCaptureDevice::activeInputSource() const {
    return inputSourceWithID(_activeInputSourceID);
}

void TLCaptureDevice::setActiveInputSource(const TLCaptureDeviceInputSource& wanted) {
    const auto source = inputSourceWithID(wanted.inputSourceID);
    if (!source || source->inputSourceID == _activeInputSourceID || !_isConnected || _isInUseByAnotherApplication)
        return;
    activateInputSource(*source);
    assign("activeInputSource", _activeInputSourceID, source->inputSourceID);
}

void TLCaptureDevice::setInputSources(std::vector<TLCaptureDeviceInputSource> sources, std::string activeID) {
    if (sources == inputSources() && activeID == _activeInputSourceID)
        return;
    auto change = changing("inputSources");
    _properties.inputSources = std::move(sources);
    _activeInputSourceID = std::move(activeID);
}
