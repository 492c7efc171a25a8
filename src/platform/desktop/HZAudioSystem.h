#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Posted on the main thread, with no sender.

/// A device came, went or changed, the default input changed, or `HZAudioSystem::hasLoaded` became true.
inline constexpr std::string_view HZAudioDevicesDidChangeNotification = "HZAudioDevicesDidChangeNotification";
inline constexpr std::string_view HZDefaultOutputDeviceDidChangeNotification =
    "HZDefaultOutputDeviceDidChangeNotification";

/// An output or an input of the sound server, as it was at one moment.
struct HZAudioDevice {
    enum class Kind { BuiltIn, USB, HDMI, Bluetooth, Network, Other };

    /// A socket, or a built-in microphone or loudspeaker.
    struct Port {
        bool operator==(const Port&) const = default;

        std::string identifier;
        std::string name;
    };

    bool isWireless() const { return kind == Kind::Bluetooth || kind == Kind::Network; }
    bool operator==(const HZAudioDevice&) const = default;

    /// The server's name for it, by which a stream is opened. It is the same after a replug.
    std::string uniqueID;
    /// For the user.
    std::string name;
    Kind kind = Kind::Other;
    int sampleRate = 0;
    int channelCount = 0;
    /// An output that takes AC-3 without decoding.
    bool acceptsCompressedAC3 = false;
    /// Differs each time the device is plugged in.
    unsigned serial = 0;
    /// Without those that are known to have nothing plugged in.
    std::vector<Port> ports{};
    std::string activePortID{};
};

/// The devices of the sound server. Any thread.
///
/// The getters answer at once with what is known. The first call of any of them starts connecting, so the lists are
/// empty until `HZAudioDevicesDidChangeNotification`; they are also empty while there is no server.
class HZAudioSystem {
public:
    /// For one who only wants the notifications.
    static void startMonitoring();
    /// Whether the server has listed its devices, or has turned out to be missing.
    static bool hasLoaded();
    /// Waits a short while for `hasLoaded`, which it answers. The main thread had better not wait.
    static bool waitUntilLoaded();

    static std::vector<HZAudioDevice> outputDevices();
    /// Microphones and the like, without the monitors of outputs.
    static std::vector<HZAudioDevice> inputDevices();
    static std::optional<HZAudioDevice> defaultOutputDevice();
    static std::optional<HZAudioDevice> defaultInputDevice();

    static bool anyOutputAcceptsCompressedAC3();
};
