#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/media/assets/TLMediaType.h"
#include "platform/runtime/PNObject.h"

class PNError;
class TLCaptureDevice;
class TLCaptureSink;
class TLCaptureStream;

using TLCaptureDevices = std::vector<std::shared_ptr<TLCaptureDevice>>;

// Posted on the main thread. The sender is the device.
inline constexpr std::string_view TLCaptureDeviceWasConnectedNotification = "TLCaptureDeviceWasConnectedNotification";
inline constexpr std::string_view TLCaptureDeviceWasDisconnectedNotification =
    "TLCaptureDeviceWasDisconnectedNotification";
/// Posted, with no sender, each time that `TLCaptureDevice::setDiscoversWirelessDevices` is called.
inline constexpr std::string_view TLCaptureWirelessDiscoveryDidChangeNotification =
    "TLCaptureWirelessDiscoveryDidChangeNotification";

/// One of the inputs of a device, such as the line socket of a sound card.
struct TLCaptureDeviceInputSource {
    std::string description() const { return localizedName; }
    bool operator==(const TLCaptureDeviceInputSource&) const = default;

    std::string inputSourceID;
    std::string localizedName;
};

/// What a device delivers. The fields of a media type that it lacks are left alone.
struct TLCaptureDeviceFormat {
    /// The size in which its pictures are to be shown.
    DWSize presentationDimensions() const { return {width * pixelAspectRatio, static_cast<double>(height)}; }
    bool operator==(const TLCaptureDeviceFormat&) const = default;

    int width = 0;
    int height = 0;
    double frameRate = 30;
    double pixelAspectRatio = 1;
    int sampleRate = 48000;
    int channelCount = 1;
};

/// A camera, a microphone, or both in one ("muxed"). Main thread.
///
/// A device is one object for as long as it is plugged in. After that it stays disconnected, and a fresh object with
/// the same `uniqueID` takes its place when it returns. The system's devices are the sound server's sources and the
/// V4L2 cameras; a host adds its own by overriding `startStream` and calling `registerDevice`.
///
/// Keys: "connected", "suspended", "inUseByAnotherApplication", "activeFormat", "inputSources", "activeInputSource".
class TLCaptureDevice : public PNObject {
    PN_OBJECT(TLCaptureDevice, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    enum class Location : std::uint32_t { Unknown = 0, BuiltIn = 1, External = 3, ExternalWireless = 4 };

    struct Properties {
        std::string uniqueID;
        std::string localizedName;
        /// Video, audio or muxed.
        std::string_view mediaType = TLMediaTypeVideo;
        Location location = Location::Unknown;
        std::optional<TLCaptureDeviceFormat> format;
        /// The first is active at first.
        std::vector<TLCaptureDeviceInputSource> inputSources;
        /// Of the devices that share its housing.
        std::vector<std::string> linkedDeviceIDs;
    };

    /// Those that are plugged in, in the order they came. The first call waits for the system to list them.
    static TLCaptureDevices devices();
    /// Does that waiting ahead of time. Any thread.
    static void prepareDevices();
    static std::shared_ptr<TLCaptureDevice> deviceWithUniqueID(std::string_view uniqueID);
    /// A host's device of exactly that type before the system's choice. Null when there is none.
    static std::shared_ptr<TLCaptureDevice> defaultDeviceWithMediaType(std::string_view mediaType);

    /// Plugs in a device of the host's, in place of one with the same identifier.
    static void registerDevice(std::shared_ptr<TLCaptureDevice> device);
    static void unregisterDevice(TLCaptureDevice& device);

    /// On while the user is choosing a source: the time for a host to look for wireless devices and register them.
    static bool discoversWirelessDevices();
    static void setDiscoversWirelessDevices(bool discovers);

    const std::string& uniqueID() const { return _properties.uniqueID; }
    const std::string& localizedName() const { return _properties.localizedName; }
    /// A muxed device has the muxed type only.
    bool hasMediaType(std::string_view mediaType) const { return mediaType == _properties.mediaType; }
    /// Whether it has that media type or is muxed.
    bool delivers(std::string_view mediaType) const {
        return hasMediaType(mediaType) || hasMediaType(TLMediaTypeMuxed);
    }
    TLCaptureDevices linkedDevices() const;

    bool isBuiltIn() const { return _properties.location == Location::BuiltIn; }
    bool isExternal() const { return _properties.location == Location::External; }
    bool isExternalWireless() const { return _properties.location == Location::ExternalWireless; }

    bool isConnected() const { return _isConnected; }
    /// Present, but switched off or covered.
    bool isSuspended() const { return _isSuspended; }
    bool isInUseByAnotherApplication() const { return _isInUseByAnotherApplication; }
    const std::optional<TLCaptureDeviceFormat>& activeFormat() const { return _properties.format; }

    const std::vector<TLCaptureDeviceInputSource>& inputSources() const { return _properties.inputSources; }
    std::optional<TLCaptureDeviceInputSource> inputSourceWithID(std::string_view inputSourceID) const;
    std::optional<TLCaptureDeviceInputSource> activeInputSource() const;
    /// Does nothing for a source that the device does not have, and while the device is gone or another's.
    void setActiveInputSource(const TLCaptureDeviceInputSource& source);

    /// Why the device cannot be used now, or null.
    virtual std::shared_ptr<PNError> checkAvailability();
    /// Starts delivering to `sink`, which outlives the stream. It must not block: failure goes to the sink.
    virtual std::unique_ptr<TLCaptureStream> startStream(TLCaptureSink& sink) = 0;

    std::string description() const override;

protected:
    explicit TLCaptureDevice(Properties properties);

    /// Switches the hardware over. A running stream is started anew afterwards.
    virtual void activateInputSource(const TLCaptureDeviceInputSource&) {}

    // For a subclass to say what has become of the device.
    void setSuspended(bool isSuspended);
    void setInUseByAnotherApplication(bool isInUse);
    void setActiveFormat(std::optional<TLCaptureDeviceFormat> format);
    void setInputSources(std::vector<TLCaptureDeviceInputSource> sources, std::string activeID);

private:
    friend class DeviceRegistry;

    static void declareKeys(PNKeys<Self>& keys);
    void setConnected(bool isConnected);

    Properties _properties;
    std::string _activeInputSourceID;
    bool _isConnected = true;
    bool _isSuspended = false;
    bool _isInUseByAnotherApplication = false;
};
