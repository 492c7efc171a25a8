/*
 * Wraps the sound server's outputs as immutable objects. The lists are fetched anew on each call,
 * and an object keeps only an identifier, a name and a type, so it can outlast the output it
 * describes.
 */
#include "platform/media/routing/TLOutputDevice.h"

#include "platform/desktop/HZAudioSystem.h"
#include "platform/runtime/PNFormat.h"

#include <algorithm>

namespace {
std::shared_ptr<TLOutputDevice> makeDevice(const HZAudioDevice& device) {
    // Kinds other than Bluetooth and network count as wired.
    auto type = TLOutputDeviceType::Wired;
    if (device.kind == HZAudioDevice::Kind::Bluetooth)
        type = TLOutputDeviceType::Bluetooth;
    else if (device.kind == HZAudioDevice::Kind::Network)
        type = TLOutputDeviceType::Network;
    return PNMake<TLOutputDevice>(device.uniqueID, device.name, type);
}
} // namespace

TLOutputDevice::TLOutputDevice(std::string identifier, std::string name, TLOutputDeviceType type)
    : _identifier(std::move(identifier)), _name(std::move(name)), _type(type) {}

std::vector<std::shared_ptr<TLOutputDevice>> TLOutputDevice::connectedDevices() {
    std::vector<std::shared_ptr<TLOutputDevice>> devices;
    for (const HZAudioDevice& device : HZAudioSystem::outputDevices())
        devices.push_back(makeDevice(device));
    return devices;
}

std::shared_ptr<TLOutputDevice> TLOutputDevice::defaultDevice() {
    const auto device = HZAudioSystem::defaultOutputDevice();
    return device ? makeDevice(*device) : nullptr;
}

bool TLOutputDevice::isConnected() const {
    // Matched by identifier against the present list, so an output that returns under the same one
    // counts as connected again.
    return std::ranges::count(HZAudioSystem::outputDevices(), _identifier, &HZAudioDevice::uniqueID) > 0;
}

bool TLOutputDevice::isEqual(const PNObject& other) const {
    const auto* device = dynamic_cast<const TLOutputDevice*>(&other);
    // Name and type are left out: an output that was renamed still equals its earlier object.
    return device && device->_identifier == _identifier;
}

std::string TLOutputDevice::description() const {
    return PNFormat("<TLOutputDevice: %@>", _identifier);
}
