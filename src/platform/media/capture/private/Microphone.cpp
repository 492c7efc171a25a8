/*
 * Records one source of the sound server through libpulse and passes the samples on as floats.
 * Once a stream is connected, callbacks drive it: `read` gathers what the server has buffered, and
 * `deliver` lets the SoundClock date it and correct its length before the sink gets it. The state
 * callback only looks for failure, which reaches the sink as a disconnected device. The device
 * class describes the source and starts such streams; the sink is held by reference and must
 * outlive them.
 */
#include "platform/media/capture/private/Microphone.h"

#include "platform/desktop/private/PulseConnection.h"
#include "platform/media/assets/TLMediaError.h"
#include "platform/media/capture/TLCaptureStream.h"
#include "platform/media/capture/private/SoundClock.h"
#include "platform/runtime/PNClock.h"

#include <algorithm>

namespace {

constexpr pa_usec_t fragmentLength = 20'000;
// In a buffer attribute, libpulse takes the largest 32-bit value as leave to choose for itself.
constexpr auto serverDefault = static_cast<std::uint32_t>(-1);

/// Calls its sink on libpulse's thread. All of it is under the Pulse lock.
class MicrophoneStream final : public TLCaptureStream {
public:
    // A failure to connect is reported from within the constructor, so the sink must be ready for
    // `fail` before its owner has the stream.
    MicrophoneStream(const std::string& source, const TLCaptureDeviceFormat& format, TLCaptureSink& sink)
        : _format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format.sampleRate),
                  static_cast<std::uint8_t>(format.channelCount)},
          _sink(sink), _clock(format.sampleRate) {
        const PulseConnection::Lock lock;
        if (!connect(source))
            fail();
    }

    ~MicrophoneStream() override {
        // A callback that is running holds the lock, so it has ended once the lock is ours.
        const PulseConnection::Lock lock;
        if (!_stream)
            return;
        pa_stream_set_read_callback(_stream, nullptr, nullptr);
        PulseConnection::close(_stream);
    }

private:
    static MicrophoneStream& from(void* self) { return *static_cast<MicrophoneStream*>(self); }

    bool connect(const std::string& source) {
        pa_context* context = PulseConnection::shared().context();
        _stream = context ? pa_stream_new(context, "Capture", &_format, nullptr) : nullptr;
        if (!_stream)
            return false;
        // Both callbacks are in place before the stream connects, so that no state change or sound
        // goes by unseen.
        pa_stream_set_state_callback(
            _stream, [](pa_stream*, void* self) { from(self).stateDidChange(); }, this);
        pa_stream_set_read_callback(
            _stream, [](pa_stream*, std::size_t, void* self) { from(self).read(); }, this);

        // At 48000 Hz in stereo, 20 ms are 960 samples per channel, or 7680 bytes.
        const auto fragmentSize = static_cast<std::uint32_t>(pa_usec_to_bytes(fragmentLength, &_format));
        const pa_buffer_attr lengths{serverDefault, serverDefault, serverDefault, serverDefault, fragmentSize};
        // Left to itself, the server would go on with another microphone when this one is unplugged.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
        // Zero only means that the request went out. If the server refuses it later,
        // `stateDidChange` hears of it.
        return pa_stream_connect_record(_stream, source.c_str(), &lengths, flags) == 0;
    }

    void stateDidChange() {
        // Streams that are being created or are ready count as good; failed and terminated ones do
        // not.
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(_stream)))
            fail();
    }

    void fail() { _sink.fail(TLMakeMediaError(TLMediaErrorCode::DeviceWasDisconnected)); }

    void read() {
        _samples.clear();
        const void* bytes = nullptr;
        std::size_t size = 0;
        // An empty buffer gives a size of 0 and ends the loop. Anything else must be dropped
        // before the next peek, which would otherwise return the same fragment. All fragments are
        // joined, so that the clock sees one count and one arrival.
        while (pa_stream_peek(_stream, &bytes, &size) == 0 && size > 0) {
            // A size without bytes is a hole, which stays silent.
            const std::size_t count = size / sizeof(float);
            // The new elements are zero, which is the silence that a hole needs.
            _samples.resize(_samples.size() + count);
            if (bytes)
                std::copy_n(static_cast<const float*>(bytes), count, &_samples[_samples.size() - count]);
            pa_stream_drop(_stream);
        }
        if (!_samples.empty())
            deliver();
    }

    void deliver() {
        const int channelCount = _format.channels;
        const auto [time, correction] = _clock.place(std::ssize(_samples) / channelCount, PNClock::now());
        // With 960 stereo samples there are 1920 floats. A correction of -1 cuts them to 1918; 1
        // makes them 1922, and floats 1918 and 1919 are copied into the last two places.
        _samples.resize(std::ssize(_samples) + correction * channelCount);
        if (correction > 0)
            std::copy_n(_samples.end() - 2 * channelCount, channelCount, _samples.end() - channelCount);
        _sink.deliver({_samples, static_cast<int>(_format.rate), channelCount, time});
    }

    const pa_sample_spec _format;
    TLCaptureSink& _sink;
    SoundClock _clock;
    std::vector<float> _samples;
    pa_stream* _stream = nullptr;
};

TLCaptureDevice::Location locationOf(const HZAudioDevice& source) {
    using enum TLCaptureDevice::Location;
    if (source.isWireless())
        return ExternalWireless;
    return source.kind == HZAudioDevice::Kind::BuiltIn ? BuiltIn
           : source.kind == HZAudioDevice::Kind::Other ? Unknown
                                                       : External;
}

} // namespace

// The channel count is held to 1 or 2, so a source with six channels is recorded in stereo. The
// serial is kept to tell a replugged microphone from the earlier one.
Microphone::Microphone(const HZAudioDevice& source)
    : TLCaptureDevice({.uniqueID = source.uniqueID,
                       .localizedName = source.name,
                       .mediaType = TLMediaTypeAudio,
                       .location = locationOf(source),
                       .format = TLCaptureDeviceFormat{.sampleRate = source.sampleRate,
                                                       .channelCount = std::clamp(source.channelCount, 1, 2)}}),
      _serial(source.serial) {}

void Microphone::updatePorts(const HZAudioDevice& source) {
    std::vector<TLCaptureDeviceInputSource> sources;
    if (source.ports.size() > 1)
        for (const HZAudioDevice::Port& port : source.ports)
            sources.push_back({port.identifier, port.name});
    setInputSources(std::move(sources), source.activePortID);
}

void Microphone::activateInputSource(const TLCaptureDeviceInputSource& source) {
    // Sends the request without a callback, so its outcome is not reported here. Without a context
    // nothing is sent.
    const PulseConnection::Lock lock;
    if (pa_context* context = PulseConnection::shared().context())
        PulseConnection::detach(pa_context_set_source_port_by_name(context, uniqueID().c_str(),
                                                                   source.inputSourceID.c_str(), nullptr, nullptr));
}

std::unique_ptr<TLCaptureStream> Microphone::startStream(TLCaptureSink& sink) {
    return std::make_unique<MicrophoneStream>(uniqueID(), *activeFormat(), sink);
}
