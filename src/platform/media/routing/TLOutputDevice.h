#pragma once

#include "platform/runtime/PNObject.h"

/// What a device can be sent, as a mask. Every output of the sound server takes whatever is asked of it: the sound
/// goes there, and the picture stays on the local screen.
using TLOutputDeviceFeatures = std::uint64_t;
inline constexpr TLOutputDeviceFeatures TLOutputDeviceFeaturePlayback = 4;
inline constexpr TLOutputDeviceFeatures TLOutputDeviceFeaturesAll = 0xFFFF;

enum class TLOutputDeviceType { Wired = 0, Network = 1, Bluetooth = 2 };

/// An output of the sound server. Immutable; any thread. Two objects for the same output are equal.
class TLOutputDevice : public PNObject {
    PN_OBJECT(TLOutputDevice, PNObject);

public:
    TLOutputDevice(std::string identifier, std::string name, TLOutputDeviceType type);

    /// The outputs that are plugged in now, in the server's order.
    static std::vector<std::shared_ptr<TLOutputDevice>> connectedDevices();
    /// Where sound goes while no device is picked. Null without a sound server.
    static std::shared_ptr<TLOutputDevice> defaultDevice();

    /// The sound server's name for the output.
    const std::string& identifier() const { return _identifier; }
    /// The name to show to the user.
    const std::string& name() const { return _name; }
    TLOutputDeviceType type() const { return _type; }
    bool isWireless() const { return _type != TLOutputDeviceType::Wired; }
    /// Whether it is still plugged in.
    bool isConnected() const;

    bool isEqual(const PNObject& other) const override;
    std::string description() const override;

private:
    std::string _identifier;
    std::string _name;
    TLOutputDeviceType _type;
};
