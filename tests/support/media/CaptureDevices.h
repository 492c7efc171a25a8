#pragma once

#include "platform/media/capture/TLCaptureDevice.h"
#include "platform/runtime/PNClock.h"

class FakeVideoSystem;

/// A camera, a microphone or both that delivers only what the test says, and only while it runs.
class ScriptedCaptureDevice : public TLCaptureDevice {
    PN_OBJECT(ScriptedCaptureDevice, TLCaptureDevice);

public:
    /// Without a format it gets 320 × 180 at 30 frames a second, and mono at 48 kHz.
    explicit ScriptedCaptureDevice(Properties properties);

    using Base::setActiveFormat;
    using Base::setInputSources;
    using Base::setInUseByAnotherApplication;
    using Base::setSuspended;

    bool isRunning() const { return _sink != nullptr; }
    /// A picture of one colour, 0xRRGGBB.
    void sendPicture(std::uint32_t color, double time = PNClock::now());
    /// A tone of 1000 Hz that begins at `time`.
    void sendSound(float amplitude, double seconds = 0.02, double time = PNClock::now());
    void fail(std::shared_ptr<PNError> error);

    std::unique_ptr<TLCaptureStream> startStream(TLCaptureSink& sink) override;

    const Properties properties;

private:
    TLCaptureSink* _sink = nullptr;
};

/// The capture devices of a test. It hides the machine's real cameras for good, and in the end unplugs every device
/// that was registered meanwhile. A device's identifier is its name.
class CaptureDevices {
public:
    using Device = std::shared_ptr<ScriptedCaptureDevice>;
    using Location = TLCaptureDevice::Location;

    CaptureDevices();
    CaptureDevices(const CaptureDevices&) = delete;
    CaptureDevices& operator=(const CaptureDevices&) = delete;
    ~CaptureDevices();

    // These settle before they return.
    Device add(TLCaptureDevice::Properties properties);
    Device addCamera(const std::string& name = "Camera", Location location = Location::External);
    Device addMicrophone(const std::string& name = "Microphone", Location location = Location::External);
    Device addMuxed(const std::string& name = "Camcorder");
    void unplug(const Device& device);
    /// Answers the fresh object that takes its place.
    Device plugInAgain(const Device& device) { return add(device->properties); }

    /// What stands in for the kernel's cameras; it has none at first.
    const std::shared_ptr<FakeVideoSystem> videoSystem;
};
