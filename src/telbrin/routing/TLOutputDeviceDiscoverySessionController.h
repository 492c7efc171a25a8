#pragma once

#include "platform/media/routing/TLOutputDeviceDiscoverySession.h"

/// Republishes what a discovery session finds as observable keys. Main thread. The session is made in the
/// background, and no device is available until it has arrived.
///
/// Keys: "availableOutputDevices", "externalOutputDeviceAvailable".
class TLOutputDeviceDiscoverySessionController : public PNObject {
    PN_OBJECT(TLOutputDeviceDiscoverySessionController, PNObject);

public:
    using AvailableOutputDevices = TLOutputDeviceDiscoverySessionAvailableOutputDevices;
    static constexpr bool isDestroyedOnMainThread = true;

    explicit TLOutputDeviceDiscoverySessionController(TLOutputDeviceFeatures features = TLOutputDeviceFeaturesAll)
        : _features(features) {}
    ~TLOutputDeviceDiscoverySessionController() override;

    bool isExternalOutputDeviceAvailable() const { return _cachedExternalOutputDeviceAvailable; }
    const AvailableOutputDevices& availableOutputDevices() const { return _cachedAvailableOutputDevices; }
    std::shared_ptr<TLOutputDeviceDiscoverySession> outputDeviceDiscoverySession() const { return _session; }

    /// Discovery is detailed while the starts outnumber the stops. Both take effect on the main queue.
    void startDetailedDiscovery() { changeDetailedDiscoveryCount(1); }
    void stopDetailedDiscovery() { changeDetailedDiscoveryCount(-1); }

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void changeDetailedDiscoveryCount(int step);
    void updateDiscoveryMode();
    void updateCachedValues();

    const TLOutputDeviceFeatures _features;
    std::shared_ptr<TLOutputDeviceDiscoverySession> _session;
    AvailableOutputDevices _cachedAvailableOutputDevices;
    bool _cachedExternalOutputDeviceAvailable = false;
    std::int64_t _startDetailedDiscoveryCount = 0;
    PNObservation _devicesObservation;
};
