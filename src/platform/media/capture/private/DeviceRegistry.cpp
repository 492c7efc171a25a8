/*
 * Keeps one list of capture devices in step with two sources that change by themselves: the sound
 * server's inputs and the video nodes. Microphones are read from HZAudioSystem directly, while
 * cameras are probed on the serial queue, which publishes its result through `_cameras` for
 * `updateCameras` to pick up. Both paths end in `update`, which compares the list with the entries
 * and calls `add` and `remove`, where the notifications are posted. The first call of `devices`
 * subscribes to sound changes and fills the list; `prepare` may do the slow scan before that.
 */
#include "platform/media/capture/private/DeviceRegistry.h"

#include "platform/media/capture/private/Camera.h"
#include "platform/media/capture/private/Microphone.h"
#include "platform/runtime/PNNotificationCenter.h"

#include <algorithm>

DeviceRegistry& DeviceRegistry::shared() {
    // The blocks given to the queue and to the video system hold a bare `this`, which stays valid
    // because the object is never deleted.
    static auto* registry = new DeviceRegistry;
    return *registry;
}

void DeviceRegistry::prepare() {
    HZAudioSystem::startMonitoring();
    // On the queue, a second caller waits for the first scan and then finds `_videoSystem` set. A
    // system that `useVideoSystem` has put in place is kept.
    _queue.sync([this] {
        if (!_videoSystem)
            watchVideoSystem(VideoSystem::kernel());
    });
    if (!HZAudioSystem::hasLoaded())
        HZAudioSystem::waitUntilLoaded();
}

const TLCaptureDevices& DeviceRegistry::devices() {
    // A sound server that was missing is looked for again.
    HZAudioSystem::startMonitoring();
    // The flag is set before the list is filled, so that a call of `devices` from within does not
    // subscribe a second time.
    if (!std::exchange(_isFollowingSystem, true)) {
        _soundObservation = PNNotificationCenter::defaultCenter().observe(
            HZAudioDevicesDidChangeNotification, nullptr, [this](const PNNotification&) { updateMicrophones(); });
        // Has to come before `updateCameras`, which takes whatever scan was published last.
        prepare();
        updateCameras();
        updateMicrophones();
    }
    return _devices;
}

std::shared_ptr<TLCaptureDevice> DeviceRegistry::defaultDevice(std::string_view mediaType) {
    TLCaptureDevices candidates = devices();
    std::erase_if(candidates, [&](const auto& device) { return !device->hasMediaType(mediaType); });
    const auto usualMicrophone = HZAudioSystem::defaultInputDevice();
    // The lowest rank wins: devices of the host (0), then cameras and the usual microphone (1),
    // then other microphones (2). Among equals `min_element` keeps the first, so the device that
    // was added earlier is chosen.
    const auto rank = [&](const std::shared_ptr<TLCaptureDevice>& device) {
        if (dynamic_cast<Microphone*>(device.get()))
            return usualMicrophone && usualMicrophone->uniqueID == device->uniqueID() ? 1 : 2;
        return dynamic_cast<Camera*>(device.get()) ? 1 : 0;
    };
    const auto best =
        std::min_element(candidates.begin(), candidates.end(), [&](auto& a, auto& b) { return rank(a) < rank(b); });
    return best != candidates.end() ? *best : nullptr;
}

void DeviceRegistry::add(std::shared_ptr<TLCaptureDevice> device) {
    if (!device || std::count(_devices.begin(), _devices.end(), device))
        return;
    // Goes through a copy, because `remove` erases from `_devices`. The old device is announced as
    // gone before the new one with its ID appears.
    for (const auto& other : TLCaptureDevices(_devices))
        if (other->uniqueID() == device->uniqueID())
            remove(other);
    _devices.push_back(device);
    device->setConnected(true);
    PNNotificationCenter::defaultCenter().post(TLCaptureDeviceWasConnectedNotification, device.get());
}

// Taken by value, so that the device outlives its erasure from the list and is still there for the
// notification.
void DeviceRegistry::remove(std::shared_ptr<TLCaptureDevice> device) {
    if (std::erase(_devices, device) == 0)
        return;
    device->setConnected(false);
    PNNotificationCenter::defaultCenter().post(TLCaptureDeviceWasDisconnectedNotification, device.get());
}

// The system's devices

template <class Device, class Entry>
void DeviceRegistry::update(const std::vector<Entry>& entries) {
    // Each known device strikes out the entries it stands for; one that strikes out none is gone.
    // With devices A and B and entries B and C, A is removed, B strikes out its entry, and C is
    // left to be added. Devices of other classes are passed over.
    std::vector<Entry> newEntries = entries;
    for (const auto& device : TLCaptureDevices(_devices))
        if (const auto* known = dynamic_cast<Device*>(device.get()))
            if (std::erase_if(newEntries, [&](const Entry& entry) { return known->standsFor(entry); }) == 0)
                remove(device);
    for (const Entry& entry : newEntries)
        add(PNMake<Device>(entry));
}

void DeviceRegistry::updateMicrophones() {
    const std::vector<HZAudioDevice> sources = HZAudioSystem::inputDevices();
    update<Microphone>(sources);
    // Ports are set here for new microphones too, since their constructor leaves them out.
    for (const auto& device : TLCaptureDevices(_devices))
        for (const HZAudioDevice& source : sources)
            if (auto* microphone = dynamic_cast<Microphone*>(device.get()); microphone && microphone->standsFor(source))
                microphone->updatePorts(source);
}

void DeviceRegistry::updateCameras() {
    update<Camera>(_cameras.load());
}

void DeviceRegistry::useVideoSystem(std::shared_ptr<VideoSystem> system) {
    _queue.sync([&] { watchVideoSystem(std::move(system)); });
    updateCameras();
}

void DeviceRegistry::watchVideoSystem(std::shared_ptr<VideoSystem> system) {
    _videoSystem = std::move(system);
    // `scanCameras` keeps cameras whose node it finds again, and a node of the new system might
    // equal one of the old.
    _cameras.exchange({});
    // Watching starts before the scan, so that a node that appears in between is not missed. Each
    // change is scanned on the queue and only then applied to the devices on the main thread.
    _videoSystem->watchNodes([this] {
        _queue.async([this] {
            scanCameras();
            PNQueue::main().async([this] { updateCameras(); });
        });
    });
    scanCameras();
}

void DeviceRegistry::scanCameras() {
    const std::vector<VideoSystem::Node> nodes = _videoSystem->nodes();
    // Starting from the last result spares known nodes another probe.
    std::vector<CameraInfo> cameras = _cameras.load();
    std::erase_if(cameras,
                  [&](const CameraInfo& camera) { return !std::count(nodes.begin(), nodes.end(), camera.node); });

    const auto anyCamera = [&](const auto& test) { return std::any_of(cameras.begin(), cameras.end(), test); };
    for (const VideoSystem::Node& node : nodes) {
        if (anyCamera([&](const CameraInfo& camera) { return camera.node == node; }))
            continue;
        // A node that cannot be probed is not remembered, so the next scan tries it again.
        auto found = CameraInfo::probe(_videoSystem, node);
        if (!found)
            continue;
        // One device may hold several cameras of one name.
        while (anyCamera(
            [&](const CameraInfo& camera) { return camera.properties.uniqueID == found->properties.uniqueID; }))
            found->properties.uniqueID += "+";
        // Added before the next node is looked at, so that IDs are compared within this scan as
        // well: three cameras with the ID "cam" become "cam", "cam+" and "cam++".
        cameras.push_back(std::move(*found));
    }
    _cameras = std::move(cameras);
}
