/*
 * Mirrors the sound server's devices, so that queries read a local copy instead of asking the
 * server. The first use of the monitor subscribes to changes; each listing is gathered in _partial
 * on libpulse's thread, then published whole under a mutex. Changes are announced on the main
 * thread. Until the first publication the status is Unknown and the lists are empty, which callers
 * can tell from a true lack of devices by hasLoaded or waitUntilLoaded.
 */
#include "platform/desktop/HZAudioSystem.h"

#include "platform/desktop/private/PulseConnection.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>
#include <condition_variable>
#include <span>

namespace {

using Devices = std::vector<HZAudioDevice>;

struct Inventory {
    enum class Status { Unknown, NoServer, Listed };

    Status status = Status::Unknown;
    Devices outputs;
    Devices inputs;
    // Matches the uniqueID of a device, but may be empty or name one that is not listed.
    std::string defaultOutputID;
    std::string defaultInputID;
};

// libpulse gives null for a property that is not set, and a string_view must not be made from
// null.
std::string_view textOf(const char* text) {
    return text ? text : "";
}

// The order of the tests decides. An HDMI output on a "pci" bus must be recognized before the bus
// test would call it BuiltIn, and a USB device whose form factor is "internal" stays USB.
HZAudioDevice::Kind kindOf(const pa_proplist* properties, bool isOnNetwork) {
    using enum HZAudioDevice::Kind;
    const auto property = [&](const char* name) { return textOf(pa_proplist_gets(properties, name)); };
    const std::string_view bus = property(PA_PROP_DEVICE_BUS);
    if (bus == "bluetooth" || property(PA_PROP_DEVICE_API).starts_with("bluez"))
        return Bluetooth;
    if (isOnNetwork || bus == "network" || property("node.network") == "true")
        return Network;
    if (property(PA_PROP_DEVICE_PROFILE_NAME).starts_with("hdmi"))
        return HDMI;
    if (bus == "usb")
        return USB;
    if (bus == "pci" || bus == "isa" || bus == "platform" || property(PA_PROP_DEVICE_FORM_FACTOR) == "internal")
        return BuiltIn;
    return Other;
}

template <class Info>
std::vector<HZAudioDevice::Port> portsOf(const Info& info) {
    std::vector<HZAudioDevice::Port> ports;
    // The active port is kept even when it is reported as unavailable, so that activePortID names
    // an entry of this list. A port of unknown availability is kept too.
    for (const auto* port : std::span(info.ports, info.n_ports))
        if (port->available != PA_PORT_AVAILABLE_NO || port == info.active_port)
            ports.push_back({port->name, std::string(textOf(port->description))});
    return ports;
}

// A template because sinks and sources have separate types in libpulse with the same field names.
// The server's name for the device serves as its identity, and as the shown name when there is no
// description.
template <class Info>
HZAudioDevice deviceFor(const Info& info, bool isOnNetwork) {
    const auto isAC3 = [](const pa_format_info* format) { return format->encoding == PA_ENCODING_AC3_IEC61937; };
    return {.uniqueID = info.name,
            .name = textOf(info.description).empty() ? info.name : info.description,
            .kind = kindOf(info.proplist, isOnNetwork),
            .sampleRate = static_cast<int>(info.sample_spec.rate),
            .channelCount = info.sample_spec.channels,
            .acceptsCompressedAC3 = std::any_of(info.formats, info.formats + info.n_formats, isAC3),
            .serial = info.index,
            .ports = portsOf(info),
            .activePortID = info.active_port ? info.active_port->name : ""};
}

std::optional<HZAudioDevice> findDevice(const Devices& devices, const std::string& uniqueID) {
    for (const HZAudioDevice& device : devices)
        if (device.uniqueID == uniqueID)
            return device;
    return std::nullopt;
}

// Callers hold the monitor's mutex, so an observer run in place that asked for the devices would
// lock it twice. The name is captured as a view, so its characters must outlive the task.
void postOnMainThread(std::string_view name) {
    PNQueue::main().async([name] { PNNotificationCenter::defaultCenter().post(name, nullptr); });
}

/// Lists all devices anew after each event of the server, on libpulse's thread, and publishes whole lists only.
class DeviceMonitor {
public:
    static DeviceMonitor& started() {
        // Never deleted, because callbacks on libpulse's thread hold its address until the process
        // ends.
        static auto* monitor = new DeviceMonitor;
        PulseConnection::shared().open();
        return *monitor;
    }

    Inventory inventory() {
        const std::lock_guard lock(_mutex);
        return _published;
    }

    // Returns at once when the status already fits, and false after two seconds. It must not be
    // called on libpulse's thread, which does the publishing that it waits for.
    bool waitForStatus(Inventory::Status status) {
        std::unique_lock lock(_mutex);
        return _didPublish.wait_for(lock, std::chrono::seconds(2), [&] { return _published.status == status; });
    }

private:
    DeviceMonitor() {
        PulseConnection::shared().perform([this] {
            PulseConnection& connection = PulseConnection::shared();
            _observation = connection.observeState([this](PulseConnection::State) { connectionDidChange(); });
            const auto events = PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER;
            _eventObservation = connection.observeEvents(pa_subscription_mask_t(events), [this](auto, auto) {
                if (pa_context* context = PulseConnection::shared().context())
                    list(context);
            });
            // The connection may have settled before the observer was added. No change would then
            // be reported, and the status would stay Unknown.
            if (connection.state() != PulseConnection::State::Connecting)
                connectionDidChange();
        });
    }

    static DeviceMonitor& from(void* self) { return *static_cast<DeviceMonitor*>(self); }

    void connectionDidChange() {
        // Replies due on a former connection may never come. Were the flag left set, list would go
        // on noting missed events without starting a listing.
        _isListing = false;
        pa_context* context = PulseConnection::shared().context();
        if (!context)
            return publish({.status = Inventory::Status::NoServer});

        list(context);
    }

    /// The server answers in order, so the last of the three replies completes the inventory.
    void list(pa_context* context) {
        // Sets the busy flag and reads its former value in one go. If two events arrive during a
        // listing, both only set _hasMissedEvent, and finishListing then starts one further
        // listing for the two.
        _hasMissedEvent = std::exchange(_isListing, true);
        if (_hasMissedEvent)
            return;
        _partial = {.status = Inventory::Status::Listed};
        // The replies arrive later through the callbacks, which get this monitor as their last
        // argument.
        PulseConnection::detach(pa_context_get_sink_info_list(context, addOutput, this));
        PulseConnection::detach(pa_context_get_source_info_list(context, addInput, this));
        PulseConnection::detach(pa_context_get_server_info(context, finishListing, this));
    }

    static void addOutput(pa_context*, const pa_sink_info* sink, int, void* self) {
        // A null sink marks the end of the list and adds nothing.
        if (sink)
            from(self)._partial.outputs.push_back(deviceFor(*sink, sink->flags & PA_SINK_NETWORK));
    }

    static void addInput(pa_context*, const pa_source_info* source, int, void* self) {
        // Leaves out the monitor sources, which play back what an output is given.
        if (source && source->monitor_of_sink == PA_INVALID_INDEX)
            from(self)._partial.inputs.push_back(deviceFor(*source, source->flags & PA_SOURCE_NETWORK));
    }

    // Runs even when the server info failed. The default IDs then stay empty, but the listing
    // still ends and is published.
    static void finishListing(pa_context* context, const pa_server_info* server, void* self) {
        DeviceMonitor& monitor = from(self);
        if (server) {
            monitor._partial.defaultOutputID = textOf(server->default_sink_name);
            monitor._partial.defaultInputID = textOf(server->default_source_name);
        }
        monitor.publish(monitor._partial);
        // Has to be cleared before list is called, which would otherwise take this listing for one
        // still running.
        monitor._isListing = false;
        if (monitor._hasMissedEvent)
            monitor.list(context);
    }

    void publish(const Inventory& now) {
        const std::lock_guard lock(_mutex);
        const Inventory before = std::exchange(_published, now);
        _didPublish.notify_all();
        // A new default input is announced as a change of the devices, while a new default output
        // has a notification of its own. One publication can post both.
        if (now.status != before.status || now.outputs != before.outputs || now.inputs != before.inputs ||
            now.defaultInputID != before.defaultInputID)
            postOnMainThread(HZAudioDevicesDidChangeNotification);
        if (now.defaultOutputID != before.defaultOutputID)
            postOnMainThread(HZDefaultOutputDeviceDidChangeNotification);
    }

    // Touched on libpulse's thread only.
    Inventory _partial;
    bool _isListing = false;
    bool _hasMissedEvent = false;
    PNObservation _observation;
    PNObservation _eventObservation;

    /// Guards `_published`.
    std::mutex _mutex;
    std::condition_variable _didPublish;
    Inventory _published;
};

} // namespace

void HZAudioSystem::startMonitoring() {
    DeviceMonitor::started();
}

bool HZAudioSystem::hasLoaded() {
    // Having found no server counts as loaded too.
    return DeviceMonitor::started().inventory().status != Inventory::Status::Unknown;
}

bool HZAudioSystem::waitUntilLoaded() {
    DeviceMonitor& monitor = DeviceMonitor::started();
    const bool hasServer = PulseConnection::shared().openAndWait();
    // A ready connection has not listed its devices yet, so this waits for the publication that
    // matches the outcome.
    return monitor.waitForStatus(hasServer ? Inventory::Status::Listed : Inventory::Status::NoServer);
}

Devices HZAudioSystem::outputDevices() {
    return DeviceMonitor::started().inventory().outputs;
}

Devices HZAudioSystem::inputDevices() {
    return DeviceMonitor::started().inventory().inputs;
}

std::optional<HZAudioDevice> HZAudioSystem::defaultOutputDevice() {
    // One copy supplies both the list and the ID, so they belong to the same publication.
    const Inventory inventory = DeviceMonitor::started().inventory();
    return findDevice(inventory.outputs, inventory.defaultOutputID);
}

std::optional<HZAudioDevice> HZAudioSystem::defaultInputDevice() {
    // The server's default may be the monitor of an output, which is no microphone.
    const Inventory inventory = DeviceMonitor::started().inventory();
    const auto device = findDevice(inventory.inputs, inventory.defaultInputID);
    // A default that is a monitor is not among the inputs, so the first input stands in for it.
    // With no inputs the result is empty.
    return device || inventory.inputs.empty() ? device : inventory.inputs.front();
}

bool HZAudioSystem::anyOutputAcceptsCompressedAC3() {
    // Kept in a variable so that both iterators below come from the same vector.
    const Devices outputs = outputDevices();
    return std::any_of(outputs.begin(), outputs.end(), std::mem_fn(&HZAudioDevice::acceptsCompressedAC3));
}
