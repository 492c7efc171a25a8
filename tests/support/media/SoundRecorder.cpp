/*
 * Records what an output plays by reading its monitor source through PulseAudio. The stream's
 * callback runs `read`, which appends samples and notes onsets, while the public methods copy from
 * those lists under the Pulse lock. The constructor returns only once sound data has begun to
 * arrive.
 */
#include "support/media/SoundRecorder.h"

#include "platform/desktop/private/PulseConnection.h"
#include "platform/runtime/PNClock.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/TestClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

SoundRecorder::SoundRecorder(const std::string& output) {
    PulseConnection& connection = PulseConnection::shared();
    const auto isConnected = [&] {
        connection.open();
        return connection.state() == PulseConnection::State::Ready;
    };
    if (!waitUntil(isConnected))
        throw std::runtime_error("There is no sound server to listen to.");
    {
        PulseConnection::Lock lock;
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, sampleRate, 1};
        // Asks for pieces of 480 samples, or 10 ms, to keep the delay short.
        const pa_buffer_attr lengths{.maxlength = UINT32_MAX, .fragsize = sampleRate / 100 * sizeof(float)};
        _stream = pa_stream_new(connection.context(), "Test", &format, nullptr);
        pa_stream_set_read_callback(
            _stream, [](pa_stream*, std::size_t, void* self) { static_cast<SoundRecorder*>(self)->read(); }, this);
        pa_stream_connect_record(_stream, (output + ".monitor").c_str(), &lengths, PA_STREAM_ADJUST_LATENCY);
    }
    // Waits outside the lock's scope, since `latest` takes the lock itself and the callback must
    // be able to deliver.
    if (!waitUntil([&] { return !latest(0.01).empty(); }))
        throw std::runtime_error("Nothing comes from " + output);
}

SoundRecorder::~SoundRecorder() {
    PulseConnection::Lock lock;
    // The callback holds a bare `this`, so it is removed before the stream is let go.
    pa_stream_set_read_callback(_stream, nullptr, nullptr);
    pa_stream_disconnect(_stream);
    pa_stream_unref(_stream);
}

void SoundRecorder::read() {
    const void* data = nullptr;
    // Size 0 means that nothing is left, and then nothing may be dropped. Null data with a size is
    // a gap, which adds no samples but must be dropped.
    for (std::size_t size = 0; pa_stream_peek(_stream, &data, &size) == 0 && size > 0; pa_stream_drop(_stream)) {
        for (const float sample : std::span(static_cast<const float*>(data), data ? size / sizeof(float) : 0)) {
            const bool isLoud = std::abs(sample) > 0.1F;
            // Silence must last over 9600 samples, or 0.2 s, so a tone's zero crossings start
            // nothing. The count begins at 0, so sound already playing when recording starts is no
            // onset.
            if (isLoud && _silentCount > sampleRate / 5)
                _onsets.push_back(PNClock::now());
            _silentCount = isLoud ? 0 : _silentCount + 1;
            _samples.push_back(sample);
        }
    }
}

std::vector<float> SoundRecorder::latest(double seconds) const {
    PulseConnection::Lock lock;
    // Asking for 0.1 s gives 4800 samples, or all there are if fewer.
    return {_samples.end() - std::min(std::ssize(_samples), std::lround(seconds * sampleRate)), _samples.end()};
}

std::size_t SoundRecorder::sampleCount() const {
    PulseConnection::Lock lock;
    return _samples.size();
}

// A count beyond the end gives an empty list.
std::vector<float> SoundRecorder::since(std::size_t count) const {
    PulseConnection::Lock lock;
    return {_samples.begin() + static_cast<std::ptrdiff_t>(std::min(count, _samples.size())), _samples.end()};
}

double SoundRecorder::peak() const {
    float peak = 0;
    for (const float sample : latest(0.1))
        peak = std::max(peak, std::abs(sample));
    return peak;
}

double SoundRecorder::frequency() const {
    return toneFrequency(latest(0.1), sampleRate);
}

std::vector<double> SoundRecorder::onsets() const {
    PulseConnection::Lock lock;
    return _onsets;
}
