/*
 * Makes a discovery session on a background queue, adopts it on the main one and copies its
 * findings into observable keys. A count of starts and stops, changed on the main queue, decides
 * between basic and detailed discovery.
 */
#include "telbrin/routing/TLOutputDeviceDiscoverySessionController.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"

void TLOutputDeviceDiscoverySessionController::declareKeys(PNKeys<Self>& keys) {
    keys.add("availableOutputDevices", &Self::availableOutputDevices);
    keys.add("externalOutputDeviceAvailable", &Self::isExternalOutputDeviceAvailable);
}

void TLOutputDeviceDiscoverySessionController::didConstruct() {
    Base::didConstruct();
    _devicesObservation = PNNotificationCenter::defaultCenter().observe(
        TLOutputDeviceDiscoverySessionAvailableOutputDevicesDidChangeNotification, nullptr,
        [update = ifAlive([this] { updateCachedValues(); })](const PNNotification&) { PNQueue::main().async(update); });

    auto adopt = ifAlive([this](const std::shared_ptr<TLOutputDeviceDiscoverySession>& session) {
        _session = session;
        // Starts may have been counted while there was no session to apply them to. With a count
        // of 1, the new session goes from basic to detailed here.
        updateDiscoveryMode();
        updateCachedValues();
    });
    // The features are copied so that the background block does not need the controller, which may
    // be gone by then.
    PNQueue::global(PNQueue::Priority::Background).async([adopt, features = _features] {
        auto session = PNMake<TLOutputDeviceDiscoverySession>(features);
        session->setDiscoveryMode(TLOutputDeviceDiscoveryMode::Basic);
        PNQueue::main().async(std::bind_front(adopt, std::move(session)));
    });
}

TLOutputDeviceDiscoverySessionController::~TLOutputDeviceDiscoverySessionController() {
    _devicesObservation.cancel();
    // Others may still hold the session through `outputDeviceDiscoverySession`, so letting go of
    // it would not be enough to end discovery.
    if (_session)
        _session->setDiscoveryMode(TLOutputDeviceDiscoveryMode::Off);
}

void TLOutputDeviceDiscoverySessionController::changeDetailedDiscoveryCount(int step) {
    PNQueue::main().async(ifAlive([this, step] {
        // Two starts and one stop leave 1, which is detailed; another stop gives 0, which is
        // basic. The count may fall below zero, and then a single start is not enough.
        _startDetailedDiscoveryCount += step;
        updateDiscoveryMode();
    }));
}

void TLOutputDeviceDiscoverySessionController::updateDiscoveryMode() {
    using enum TLOutputDeviceDiscoveryMode;
    if (_session)
        _session->setDiscoveryMode(_startDetailedDiscoveryCount > 0 ? Detailed : Basic);
}

void TLOutputDeviceDiscoverySessionController::updateCachedValues() {
    if (!_session)
        return;
    // The list goes first, so whoever reacts to the second key already finds the new devices.
    assignIfChanged("availableOutputDevices", _cachedAvailableOutputDevices, _session->availableOutputDevicesObject());
    assignIfChanged("externalOutputDeviceAvailable", _cachedExternalOutputDeviceAvailable,
                    _session->devicePresenceDetected());
}
