/*
 * Converts captured sound to the stream's format and writes it, while it compares now and then how
 * much was written with how much was heard. When the difference grows too long, the stream is
 * stopped and the counts begin again at its restart.
 */
#include "platform/media/capture/private/AudioMonitor.h"

namespace {

constexpr double longestBacklog = 0.15;
constexpr double secondsBetweenChecks = 0.5;

} // namespace

void AudioMonitor::consume(const AVFrame& frame) {
    const PulseConnection::Lock lock;
    if (isLagging())
        _stream.stop();
    if (_stream.poll() == SoundStream::State::Stopped) {
        _stream.start();
        _secondsWritten = _secondsWrittenAtRequest = 0;
    }

    const FrameHandle sound = _resampler.convert(&frame);
    if (!sound)
        return;
    _stream.write({reinterpret_cast<const float*>(sound->data[0]), std::size_t(sound->nb_samples) * channelCount});
    _secondsWritten += static_cast<double>(sound->nb_samples) / sampleRate;
    if (_secondsWritten >= _secondsWrittenAtRequest + secondsBetweenChecks) {
        _secondsWrittenAtRequest = _secondsWritten;
        _stream.requestPosition();
    }
}

// The position answers the last request, so it is compared with what was written by then: 2.0 s
// written, 1.7 s heard and 0.1 s latency leave a backlog of 0.2 s, which is too long.
bool AudioMonitor::isLagging() {
    const auto position = _stream.takePosition();
    return position && _secondsWrittenAtRequest - position->heard - position->latency > longestBacklog;
}
