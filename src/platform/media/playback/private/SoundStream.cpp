/*
 * Plays float samples through one PulseAudio stream and measures how much of them has been heard.
 * `poll` drives the connection: it drops a stream that has broken, opens another when an attempt
 * is due, and tells the owner when `start` can succeed. After `start`, `write` queues samples and
 * counts their bytes; `requestPosition` asks for timing, and the answer arrives by callback and
 * waits for `takePosition`. Volume and device may be set at any time, and are sent once the stream
 * is ready. The private helpers take no lock, so a method that calls them takes it first.
 */
#include "platform/media/playback/private/SoundStream.h"

#include "platform/runtime/PNClock.h"

#include <utility>

namespace {

/// Makes the server keep about 50 ms in the device. How much waits in the stream is up to the writer.
constexpr pa_usec_t targetLength = 200'000;
// With adjusted latency the server sets two requests aside and gives the device half of the rest:
// (200 - 2 × 50) / 2 = 50 ms. Changing either length changes that share.
constexpr pa_usec_t requestLength = 50'000;
// Playback begins once this much has been written, so the first 20 ms piece from `SoundRenderer`
// is enough.
constexpr pa_usec_t startLength = 20'000;
constexpr double secondsBetweenAttempts = 1;
constexpr auto serverDefault = static_cast<std::uint32_t>(-1);

} // namespace

SoundStream::SoundStream(int sampleRate, int channelCount, std::function<void()> didChange)
    : _format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), static_cast<std::uint8_t>(channelCount)},
      _didChange(std::move(didChange)) {
    _connectionObservation = PulseConnection::shared().observeState([this](PulseConnection::State) { _didChange(); });
    wakeServer();
}

SoundStream::~SoundStream() {
    // The observer holds a bare `this`, so it must end before the members do.
    _connectionObservation.cancel();
    PulseConnection::Lock lock;
    disconnect();
}

SoundStream::State SoundStream::poll() {
    PulseConnection::Lock lock;
    if (_stream && !PA_STREAM_IS_GOOD(pa_stream_get_state(_stream)))
        disconnect();
    pa_context* context = PulseConnection::shared().context();
    if (!_stream && context && PNClock::now() >= _nextAttemptUptime)
        connect(context);

    if (isReady())
        return _isRunning ? State::Running : State::Stopped;
    // A stream that exists but is not ready is still being set up.
    const bool isConnecting = _stream || PulseConnection::shared().state() == PulseConnection::State::Connecting;
    return isConnecting ? State::Connecting : State::Unavailable;
}

void SoundStream::connect(pa_context* context) {
    // Set before anything can fail, so that a failure also waits: after an attempt at 10.0 s, the
    // next comes with the first `poll` from 11.0 s on.
    _nextAttemptUptime = PNClock::now() + secondsBetweenAttempts;
    pa_channel_map channels;
    pa_channel_map_init_extend(&channels, _format.channels, PA_CHANNEL_MAP_WAVEEX);
    _stream = pa_stream_new(context, "Playback", &_format, &channels);
    if (!_stream)
        return;

    pa_stream_set_state_callback(
        _stream, [](pa_stream*, void* self) { static_cast<SoundStream*>(self)->streamDidChangeState(); }, this);
    pa_stream_set_moved_callback(
        _stream, [](pa_stream*, void* self) { static_cast<SoundStream*>(self)->askForSink(); }, this);
    const auto bytes = [&](pa_usec_t length) { return static_cast<std::uint32_t>(pa_usec_to_bytes(length, &_format)); };
    // In order: the maximum, the target, the start threshold, the request size, and a length used
    // only for recording. At 48000 Hz in stereo a frame is 8 bytes, so the 200 ms target is 76800
    // bytes.
    const pa_buffer_attr lengths{serverDefault, bytes(targetLength), bytes(startLength), bytes(requestLength),
                                 serverDefault};
    const pa_cvolume volume = serverVolume();
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    // It opens on the default device and is moved before it starts, so that a missing device cannot fail it.
    if (pa_stream_connect_playback(_stream, nullptr, &lengths, flags, &volume, nullptr) < 0)
        disconnect();
}

void SoundStream::disconnect() {
    if (!_stream)
        return;
    // Pending requests carry `this` and refer to the stream, so they go before it is closed.
    cancelPositionRequest();
    cancelSinkRequest();
    _isRunning = false;
    pa_stream_set_moved_callback(_stream, nullptr, nullptr);
    PulseConnection::close(std::exchange(_stream, nullptr));
}

void SoundStream::streamDidChangeState() {
    if (isReady()) {
        // Changes made while the stream was being set up were only stored, so they are sent now.
        sendVolume();
        if (!_device.empty())
            sendDevice();
        askForSink();
    }
    _didChange();
}

void SoundStream::setVolume(float volume) {
    PulseConnection::Lock lock;
    if (std::exchange(_volume, volume) != volume && isReady())
        sendVolume();
}

void SoundStream::setDevice(const std::string& device) {
    PulseConnection::Lock lock;
    if (std::exchange(_device, device) != device && isReady())
        sendDevice();
}

pa_cvolume SoundStream::serverVolume() const {
    pa_cvolume volume;
    // PulseAudio's volume scale is cubic, so a linear 0.5 must be converted: taken as half of the
    // scale, it would give 0.125 of the amplitude.
    pa_cvolume_set(&volume, _format.channels, pa_sw_volume_from_linear(_volume));
    return volume;
}

void SoundStream::sendVolume() {
    const pa_cvolume volume = serverVolume();
    PulseConnection::detach(pa_context_set_sink_input_volume(pa_stream_get_context(_stream),
                                                             pa_stream_get_index(_stream), &volume, nullptr, nullptr));
}

void SoundStream::sendDevice() {
    const char* device = _device.empty() ? "@DEFAULT_SINK@" : _device.c_str();
    PulseConnection::detach(pa_context_move_sink_input_by_name(pa_stream_get_context(_stream),
                                                               pa_stream_get_index(_stream), device, nullptr, nullptr));
}

void SoundStream::start() {
    PulseConnection::Lock lock;
    if (!isReady())
        return;
    _isRunning = true;
    // Positions count from the latest start, and `stop` has flushed what was written before it.
    _writtenByteCount = 0;
    PulseConnection::detach(pa_stream_cork(_stream, 0, nullptr, nullptr));
}

void SoundStream::stop() {
    PulseConnection::Lock lock;
    // Done even when not running, so that no position counted from a former start is taken for one
    // of the next.
    cancelPositionRequest();
    if (!std::exchange(_isRunning, false))
        return;
    PulseConnection::detach(pa_stream_cork(_stream, 1, nullptr, nullptr));
    PulseConnection::detach(pa_stream_flush(_stream, nullptr, nullptr));
}

// PulseAudio copies the samples, so the caller may reuse its buffer at once. Only accepted bytes
// are counted, since the position is worked out from them.
void SoundStream::write(std::span<const float> samples) {
    PulseConnection::Lock lock;
    if (_isRunning && !samples.empty() &&
        pa_stream_write(_stream, samples.data(), samples.size_bytes(), nullptr, 0, PA_SEEK_RELATIVE) == 0)
        _writtenByteCount += samples.size_bytes();
}

void SoundStream::requestPosition() {
    PulseConnection::Lock lock;
    // One request at a time; a second call before the answer does nothing.
    if (!_isRunning || _positionRequest)
        return;
    _positionRequest = pa_stream_update_timing_info(
        _stream, [](pa_stream*, int, void* self) { static_cast<SoundStream*>(self)->positionDidArrive(); }, this);
}

void SoundStream::positionDidArrive() {
    // Released before the timing is checked, so that an unusable answer does not block the next
    // request.
    pa_operation_unref(std::exchange(_positionRequest, nullptr));
    const pa_timing_info* timing = pa_stream_get_timing_info(_stream);
    if (!timing || timing->read_index_corrupt || timing->write_index_corrupt)
        return;

    const auto bytesPerSecond = static_cast<double>(pa_bytes_per_second(&_format));
    const auto waiting = static_cast<double>(timing->write_index - timing->read_index);
    const double latency = static_cast<double>(timing->sink_usec) / 1e6;
    // With 0.6 s written and 0.2 s waiting, 0.4 s has reached the sink; at a latency of 0.05 s,
    // 0.35 s has been heard. Just after a start the result can be negative.
    const double sent = (static_cast<double>(_writtenByteCount) - waiting) / bytesPerSecond;
    // The time is set back by the transport delay, to when the figures held, because
    // `SoundRenderer` extrapolates from it.
    _position = {sent - latency + _sinkHeadStart, latency,
                 PNClock::now() - static_cast<double>(timing->transport_usec) / 1e6};
    _didChange();
}

std::optional<SoundStream::Position> SoundStream::takePosition() {
    PulseConnection::Lock lock;
    // Each position is handed out once; empty means that nothing new has come.
    return std::exchange(_position, std::nullopt);
}

void SoundStream::cancelPositionRequest() {
    _position.reset();
    if (pa_operation* request = std::exchange(_positionRequest, nullptr)) {
        // Cancelling keeps the callback from running, so the reference it would have released is
        // released here.
        pa_operation_cancel(request);
        pa_operation_unref(request);
    }
}

void SoundStream::askForSink() {
    // A stream may move again before the answer comes, and an older answer would describe the
    // former sink.
    cancelSinkRequest();
    _sinkRequest = pa_context_get_sink_info_by_index(
        pa_stream_get_context(_stream), pa_stream_get_device_index(_stream),
        [](pa_context*, const pa_sink_info* sink, int isLast, void* self) {
            auto& stream = *static_cast<SoundStream*>(self);
            if (!isLast && sink)
                stream.sinkDidArrive(*sink);
            else if (pa_operation* request = std::exchange(stream._sinkRequest, nullptr))
                pa_operation_unref(request);
        },
        this);
}

// A sink that drives a device plays its sound its latency after it takes it. One without a device, such as a null
// sink, plays nothing: what it takes goes straight to its monitor and whoever records that, a block at a time. Its
// latency only counts down the block that it has taken ahead, so on average half a block has been heard already.
void SoundStream::sinkDidArrive(const pa_sink_info& sink) {
    const char* deviceClass = pa_proplist_gets(sink.proplist, PA_PROP_DEVICE_CLASS);
    const bool hasDevice = !deviceClass || std::string_view(deviceClass) != "abstract";
    // Microseconds to seconds, halved: a block of 40000 gives 0.02 s, which `positionDidArrive`
    // adds to what has been heard.
    _sinkHeadStart = hasDevice ? 0 : static_cast<double>(sink.configured_latency) / 2e6;
}

void SoundStream::cancelSinkRequest() {
    if (pa_operation* request = std::exchange(_sinkRequest, nullptr)) {
        pa_operation_cancel(request);
        pa_operation_unref(request);
    }
}
