#pragma once

#include "platform/desktop/private/PulseConnection.h"

#include <span>

/// A stream of interleaved float samples to the sound server. No call waits for the server, and a stopped stream
/// causes no wake-ups. It belongs to one thread; what libpulse's thread shares with it is under the Pulse lock.
class SoundStream {
public:
    enum class State { Connecting, Stopped, Running, Unavailable };

    /// Where the sound was at one moment.
    struct Position {
        /// Seconds of sound heard since `start`; negative while the first of it is on its way.
        double heard = 0;
        /// Seconds that sound spends in the device.
        double latency = 0;
        double uptime = 0;
    };

    /// `didChange` is called on libpulse's thread when the state has changed or a position has arrived.
    SoundStream(int sampleRate, int channelCount, std::function<void()> didChange);
    ~SoundStream();

    /// Also connects, and connects again after a loss. A new connection is `Stopped`.
    State poll();
    /// Asks for a server again, where there was none.
    void wakeServer() { PulseConnection::shared().open(); }

    /// The player's own, which is the stream's on the server.
    void setVolume(float volume);
    /// Moves a running stream without a gap. Empty, or a device that is not there, means the default one.
    void setDevice(const std::string& device);

    void start();
    /// Drops what has not been heard.
    void stop();
    void write(std::span<const float> samples);

    /// The answer comes a little later, through `takePosition`.
    void requestPosition();
    std::optional<Position> takePosition();

private:
    void connect(pa_context* context);
    void disconnect();
    void sendVolume();
    void sendDevice();
    pa_cvolume serverVolume() const;
    bool isReady() const { return _stream && pa_stream_get_state(_stream) == PA_STREAM_READY; }
    void streamDidChangeState();
    void positionDidArrive();
    void cancelPositionRequest();
    void askForSink();
    void sinkDidArrive(const pa_sink_info& sink);
    void cancelSinkRequest();

    const pa_sample_spec _format;
    const std::function<void()> _didChange;
    pa_stream* _stream = nullptr;
    double _nextAttemptUptime = 0;
    bool _isRunning = false;
    float _volume = 1;
    std::string _device;
    std::size_t _writtenByteCount = 0;
    pa_operation* _positionRequest = nullptr;
    std::optional<Position> _position;
    pa_operation* _sinkRequest = nullptr;
    /// How much sooner than its latency says the sink passes sound on to those who hear it.
    double _sinkHeadStart = 0;
    PNObservation _connectionObservation;
};
