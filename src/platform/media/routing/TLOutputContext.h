#pragma once

#include "platform/media/routing/TLOutputDevice.h"
#include "platform/runtime/PNAtomic.h"

/// Posted on the main thread, by a context, when its `outputDevice` has changed.
inline constexpr std::string_view TLOutputContextOutputDeviceDidChangeNotification =
    "TLOutputContextOutputDeviceDidChangeNotification";

/// Says which output a player's sound goes to.
///
/// A context starts with no device picked, and returns to that when its device is unplugged. Sound then goes to the
/// device of the shared context, and when that has none either, to the system's default output.
///
/// Any thread may make and read a context; it changes, and notifies, on the main thread.
class TLOutputContext : public PNObject {
    PN_OBJECT(TLOutputContext, PNObject);

public:
    /// A new context.
    static std::shared_ptr<TLOutputContext> outputContext();
    /// The route of the whole process, which a route picker sets.
    static std::shared_ptr<TLOutputContext> sharedAudioPresentationContext();

    /// The sound server's name for the output that a player with this context (or none) plays to; empty for the
    /// default output. Ask again after the did-change notification of *any* context.
    static std::string soundDeviceIdentifier(const TLOutputContext* context);

    /// Null while no device is picked.
    std::shared_ptr<TLOutputDevice> outputDevice() const { return _outputDevice.load(); }
    std::optional<std::string> deviceName() const;
    /// Picks a device, or none for null. Answers false, and changes nothing, for one that is not plugged in.
    bool setOutputDevice(std::shared_ptr<TLOutputDevice> device, TLOutputDeviceFeatures features);

private:
    void dropUnpluggedDevice();

    PNAtomic<std::shared_ptr<TLOutputDevice>> _outputDevice;
    /// Runs only while a device is picked.
    PNObservation _deviceListObservation;
};
