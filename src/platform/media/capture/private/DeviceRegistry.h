#pragma once

#include "platform/media/capture/private/CameraInfo.h"
#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNQueue.h"

/// The capture devices that are plugged in: it follows the sound server and the V4L2 nodes, from the first time that
/// anybody asks, and keeps those of the host. Main thread, except where noted.
class DeviceRegistry {
public:
    /// Any thread. Never destroyed.
    static DeviceRegistry& shared();

    /// Waits until the system has listed its devices, so that `devices` need not. Any thread.
    void prepare();

    const TLCaptureDevices& devices();
    std::shared_ptr<TLCaptureDevice> defaultDevice(std::string_view mediaType);
    void add(std::shared_ptr<TLCaptureDevice> device);
    void remove(std::shared_ptr<TLCaptureDevice> device);

    /// Takes its cameras from `system` in place of the kernel, and lists them before it returns.
    void useVideoSystem(std::shared_ptr<VideoSystem> system);

private:
    DeviceRegistry() = default;

    // On the queue
    void watchVideoSystem(std::shared_ptr<VideoSystem> system);
    void scanCameras();

    void updateCameras();
    void updateMicrophones();
    /// Makes the devices of a class those that stand for `entries`.
    template <class Device, class Entry>
    void update(const std::vector<Entry>& entries);

    TLCaptureDevices _devices;
    bool _isFollowingSystem = false;
    PNObservation _soundObservation;

    /// Opening a camera may take a while.
    const PNQueue _queue = PNQueue::serial("telbrin.cameras");
    std::shared_ptr<VideoSystem> _videoSystem;
    PNAtomic<std::vector<CameraInfo>> _cameras;
};
