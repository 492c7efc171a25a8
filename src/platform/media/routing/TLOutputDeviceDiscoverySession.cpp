/*
 * Turns the sound server's device notices into a notification of the session's own, and lists the
 * connected outputs without the default one. Both depend on the mode: while it is Off, notices are
 * dropped and the list is empty. The notification carries no devices, so a listener asks the
 * session for them again.
 */
#include "platform/media/routing/TLOutputDeviceDiscoverySession.h"

#include "platform/desktop/HZAudioSystem.h"
#include "platform/runtime/PNNotificationCenter.h"

#include <algorithm>

// Order counts, and names are compared besides identity, so a renamed device makes two results
// differ.
bool TLOutputDeviceDiscoverySessionAvailableOutputDevices::operator==(
    const TLOutputDeviceDiscoverySessionAvailableOutputDevices& other) const {
    return std::ranges::equal(devices, other.devices,
                              [](const auto& a, const auto& b) { return a->isEqual(*b) && a->name() == b->name(); });
}

void TLOutputDeviceDiscoverySession::didConstruct() {
    Base::didConstruct();
    HZAudioSystem::startMonitoring();
    auto& center = PNNotificationCenter::defaultCenter();
    for (const auto name : {HZAudioDevicesDidChangeNotification, HZDefaultOutputDeviceDidChangeNotification}) {
        _observations += center.observe(
            name, nullptr, ifAlive([this, &center](const PNNotification&) {
                // The mode is read as each notice arrives, so the observers outlast a switch to
                // Off and back.
                if (_mode != TLOutputDeviceDiscoveryMode::Off)
                    center.post(TLOutputDeviceDiscoverySessionAvailableOutputDevicesDidChangeNotification, this);
            }));
    }
}

TLOutputDeviceDiscoverySessionAvailableOutputDevices
TLOutputDeviceDiscoverySession::availableOutputDevicesObject() const {
    if (_mode == TLOutputDeviceDiscoveryMode::Off)
        return {};
    auto devices = TLOutputDevice::connectedDevices();
    if (const auto defaultDevice = TLOutputDevice::defaultDevice())
        std::erase_if(devices, [&](const auto& device) { return device->isEqual(*defaultDevice); });
    return {std::move(devices)};
}
