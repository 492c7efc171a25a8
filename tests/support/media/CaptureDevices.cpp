/*
 * Feeds capture code with pictures, tones and failures that a test makes up. A started device
 * remembers its sink, and the stream it returns clears that pointer when it is destroyed, so what
 * is sent before or after reaches nobody. CaptureDevices puts a fake video system into the shared
 * registry, registers devices beside it and settles after each change.
 */
#include "support/media/CaptureDevices.h"

#include "platform/media/capture/private/DeviceRegistry.h"
#include "support/media/FakeVideoSystem.h"
#include "support/runtime/TestClock.h"

#include <cmath>
#include <numbers>

namespace {

TLCaptureDevice::Properties withFormat(TLCaptureDevice::Properties properties) {
    properties.format = properties.format.value_or(TLCaptureDeviceFormat{.width = 320, .height = 180});
    return properties;
}

class ScriptedStream final : public TLCaptureStream {
public:
    // Refers to the device's own pointer, so the stream must not outlive the device.
    explicit ScriptedStream(TLCaptureSink*& sink) : _sink(sink) {}
    ~ScriptedStream() override { _sink = nullptr; }

private:
    TLCaptureSink*& _sink;
};

} // namespace

// The base is initialised first, from a copy with a format filled in. `properties` keeps what the
// caller asked for, which plugInAgain() uses once more.
ScriptedCaptureDevice::ScriptedCaptureDevice(Properties initial)
    : TLCaptureDevice(withFormat(initial)), properties(std::move(initial)) {}

std::unique_ptr<TLCaptureStream> ScriptedCaptureDevice::startStream(TLCaptureSink& sink) {
    _sink = &sink;
    return std::make_unique<ScriptedStream>(_sink);
}

void ScriptedCaptureDevice::sendPicture(std::uint32_t color, double time) {
    const TLCaptureDeviceFormat& format = *activeFormat();
    // The top byte makes every pixel opaque. In little-endian memory 0xFFRRGGBB lies as B, G, R,
    // A, the order that the sink is told.
    const std::vector<std::uint32_t> pixels(std::size_t(format.width) * format.height, 0xFF000000 | color);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4);
    if (_sink)
        _sink->deliver({TLCapturePicture::Format::BGRA, format.width, format.height, bytes, time});
}

void ScriptedCaptureDevice::sendSound(float amplitude, double seconds, double time) {
    const TLCaptureDeviceFormat& format = *activeFormat();
    std::vector<float> samples;
    // At 48 kHz, 0.02 seconds make 960 frames, and a period of the tone takes 48 of them. The
    // channels are interleaved and carry the same sample.
    for (int index = 0; index < std::lround(seconds * format.sampleRate); ++index) {
        const double phase = 2 * std::numbers::pi * 1000 * index / format.sampleRate;
        samples.insert(samples.end(), format.channelCount, amplitude * static_cast<float>(std::sin(phase)));
    }
    if (_sink)
        _sink->deliver({samples, format.sampleRate, format.channelCount, time});
}

void ScriptedCaptureDevice::fail(std::shared_ptr<PNError> error) {
    if (_sink)
        _sink->fail(std::move(error));
}

CaptureDevices::CaptureDevices() : videoSystem(std::make_shared<FakeVideoSystem>()) {
    DeviceRegistry::shared().useVideoSystem(videoSystem);
}

CaptureDevices::~CaptureDevices() {
    // An empty system takes over from the test's own, so the real cameras stay hidden between
    // tests.
    DeviceRegistry::shared().useVideoSystem(std::make_shared<FakeVideoSystem>());
    for (const auto& device : TLCaptureDevice::devices())
        TLCaptureDevice::unregisterDevice(*device);
    settle();
}

CaptureDevices::Device CaptureDevices::add(TLCaptureDevice::Properties properties) {
    if (properties.uniqueID.empty())
        properties.uniqueID = properties.localizedName;
    const auto device = PNMake<ScriptedCaptureDevice>(std::move(properties));
    TLCaptureDevice::registerDevice(device);
    settle();
    return device;
}

CaptureDevices::Device CaptureDevices::addCamera(const std::string& name, Location location) {
    return add({.localizedName = name, .location = location});
}

CaptureDevices::Device CaptureDevices::addMicrophone(const std::string& name, Location location) {
    return add({.localizedName = name, .mediaType = TLMediaTypeAudio, .location = location});
}

CaptureDevices::Device CaptureDevices::addMuxed(const std::string& name) {
    return add({.localizedName = name, .mediaType = TLMediaTypeMuxed, .location = Location::External});
}

void CaptureDevices::unplug(const Device& device) {
    TLCaptureDevice::unregisterDevice(*device);
    settle();
}
