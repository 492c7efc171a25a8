/*
 * Keeps the picked output of a context and tells observers when it changes. While a device is
 * picked, the context watches the system's device list and drops the device once it is gone.
 */
#include "platform/media/routing/TLOutputContext.h"

#include "platform/desktop/HZAudioSystem.h"
#include "platform/runtime/PNNotificationCenter.h"

std::shared_ptr<TLOutputContext> TLOutputContext::outputContext() {
    return PNMake<TLOutputContext>();
}

std::shared_ptr<TLOutputContext> TLOutputContext::sharedAudioPresentationContext() {
    // Never freed, so it remains usable while other static objects are destroyed at exit.
    static const auto& context = *new std::shared_ptr(outputContext());
    return context;
}

std::string TLOutputContext::soundDeviceIdentifier(const TLOutputContext* context) {
    auto device = context ? context->outputDevice() : nullptr;
    if (!device)
        device = sharedAudioPresentationContext()->outputDevice();
    return device ? device->identifier() : std::string();
}

std::optional<std::string> TLOutputContext::deviceName() const {
    const auto device = outputDevice();
    return device ? std::optional(device->name()) : std::nullopt;
}

bool TLOutputContext::setOutputDevice(std::shared_ptr<TLOutputDevice> device, TLOutputDeviceFeatures) {
    if (device && !device->isConnected())
        return false;
    auto& center = PNNotificationCenter::defaultCenter();
    // The old observation ends first, so clearing the device leaves none behind.
    _deviceListObservation.cancel();
    if (device) {
        _deviceListObservation = center.observe(HZAudioDevicesDidChangeNotification, nullptr,
                                                ifAlive([this](const PNNotification&) { dropUnpluggedDevice(); }));
    }
    _outputDevice = std::move(device);
    // Posted after the store, so observers read the new device.
    center.post(TLOutputContextOutputDeviceDidChangeNotification, this);
    return true;
}

void TLOutputContext::dropUnpluggedDevice() {
    if (const auto device = outputDevice(); device && !device->isConnected())
        setOutputDevice(nullptr, TLOutputDeviceFeaturesAll);
}
