#pragma once

#include "platform/media/routing/TLOutputDevice.h"

/// Posted on any thread, by a session, when its devices have changed.
inline constexpr std::string_view TLOutputDeviceDiscoverySessionAvailableOutputDevicesDidChangeNotification =
    "TLOutputDeviceDiscoverySessionAvailableOutputDevicesDidChangeNotification";

/// The sound server announces its outputs by itself, so `Detailed` finds no more than `Basic` does.
enum class TLOutputDeviceDiscoveryMode { Off = 0, Basic = 1, Detailed = 2 };

/// What a session had found at one moment.
struct TLOutputDeviceDiscoverySessionAvailableOutputDevices {
    bool operator==(const TLOutputDeviceDiscoverySessionAvailableOutputDevices& other) const;

    /// Every output besides the default one.
    std::vector<std::shared_ptr<TLOutputDevice>> devices;
};

/// Watches for outputs that playback could be moved to. It starts switched off, and finds nothing then. Any thread.
class TLOutputDeviceDiscoverySession : public PNObject {
    PN_OBJECT(TLOutputDeviceDiscoverySession, PNObject);

public:
    explicit TLOutputDeviceDiscoverySession(TLOutputDeviceFeatures features) : _features(features) {}

    TLOutputDeviceFeatures deviceFeatures() const { return _features; }
    TLOutputDeviceDiscoveryMode discoveryMode() const { return _mode; }
    void setDiscoveryMode(TLOutputDeviceDiscoveryMode mode) { _mode = mode; }

    TLOutputDeviceDiscoverySessionAvailableOutputDevices availableOutputDevicesObject() const;
    bool devicePresenceDetected() const { return !availableOutputDevicesObject().devices.empty(); }

protected:
    void didConstruct() override;

private:
    const TLOutputDeviceFeatures _features;
    std::atomic<TLOutputDeviceDiscoveryMode> _mode = TLOutputDeviceDiscoveryMode::Off;
    PNObservations _observations;
};
