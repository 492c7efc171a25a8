#include "platform/media/playback/private/SoundRenderer.h"

#include "platform/media/private/WaitLimits.h"
#include "platform/runtime/PNClock.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double slowestRate = 0.1;
constexpr double fastestRate = 128;
/// Seconds of sound kept waiting in the stream: it is topped up to the second when it falls below the first. They are
/// seconds of what plays, once stretched.
constexpr double leastReserve = 0.35;
constexpr double fullReserve = 0.6;
/// Seconds of sound handed to the stream at a time while the reserve is made, so that the server plays the first of
/// it at once: at the fastest rates, making a whole reserve takes a good part of its length.
constexpr double writeLength = 0.02;
/// How far the line may run ahead of the stretched sound made of it, in seconds of the line: the first, and the second
/// for each time faster. The stretcher holds back a few of its windows at each stage, which is over half a second of
/// the line at the slowest rates and lowest sample rates, and some three seconds at 60 times; past that it has stalled.
constexpr double heldBackBase = 1;
constexpr double heldBackPerRate = 0.1;
/// A codec needs the packets before the first one that is heard.
constexpr Microseconds decoderRunUp = 120'000;
/// Frame times this close to the line are rounding, not a gap or an overlap.
constexpr Microseconds jitter = 20'000;
constexpr std::int64_t longestSilence = 4096;
/// The position is asked for more often while a start settles.
constexpr double settlingTime = 0.5;
constexpr double settlingPositionInterval = 0.04;
constexpr double positionInterval = 0.25;

/// The server mixes down for a device that has fewer.
int outputChannelCount(const StreamInfo& track) {
    const int count = track.parameters->ch_layout.nb_channels;
    return count >= 6 ? 6 : count == 1 ? 1 : 2;
}

int outputSampleRate(const StreamInfo& track) {
    const int rate = track.parameters->sample_rate;
    return rate >= 8000 && rate <= 96000 ? rate : 48000;
}

} // namespace

SoundRenderer::SoundRenderer(PacketReader& reader, const StreamInfo& track, std::function<void()> wakeOwner)
    : _reader(reader), _sampleRate(outputSampleRate(track)), _channelCount(outputChannelCount(track)),
      _connectionDeadline(PNClock::now() + WaitLimits::soundConnection),
      _stream(_sampleRate, _channelCount, std::move(wakeOwner)),
      _resampler(AV_SAMPLE_FMT_FLT, _sampleRate, _channelCount) {}

double SoundRenderer::remainingConnectionTime() {
    return _stream.poll() == SoundStream::State::Connecting ? std::max(_connectionDeadline - PNClock::now(), 0.0) : 0;
}

void SoundRenderer::start(double rate, Microseconds end) {
    _stream.stop();
    _stream.wakeServer();
    _rate = rate >= slowestRate && rate <= fastestRate ? rate : 0;
    _end = end;
}

void SoundRenderer::stop() {
    _stream.stop();
    _rate = 0;
}

std::optional<double> SoundRenderer::feed(Microseconds playhead) {
    if (_rate == 0)
        return std::nullopt;
    const SoundStream::State state = _stream.poll();
    if (state == SoundStream::State::Stopped)
        beginLine(playhead);
    else if (state != SoundStream::State::Running)
        return std::nullopt;

    const auto ahead = [&](double reserve) { return playhead + std::llround((_latency + reserve) * _rate * 1e6); };
    if (madeUntil() < ahead(leastReserve))
        writeUntil(ahead(fullReserve));
    return timeHeard();
}

void SoundRenderer::beginLine(Microseconds playhead) {
    _reader.cueSound(playhead - decoderRunUp);
    _decoder.flush();
    _resampler.reset();
    _stretcher.emplace(_rate, _sampleRate, _channelCount);
    _lineStart = playhead;
    _frameCount = 0;
    _madeFrameCount = 0;
    _nextFrame = nullptr;
    _isInTrack = false;
    _lineUptime = _nextPositionUptime = PNClock::now();
    _stream.start();
}

std::optional<double> SoundRenderer::timeHeard() {
    const double now = PNClock::now();
    if (now >= _nextPositionUptime) {
        _stream.requestPosition();
        _nextPositionUptime = now + (now < _lineUptime + settlingTime ? settlingPositionInterval : positionInterval);
    }

    const auto position = _stream.takePosition();
    if (!position)
        return std::nullopt;
    _latency = position->latency;
    return static_cast<double>(_lineStart) / 1e6 + (position->heard + now - position->uptime) * _rate;
}

void SoundRenderer::writeUntil(Microseconds time) {
    const auto pieceSize = static_cast<std::size_t>(std::llround(writeLength * _sampleRate)) * _channelCount;
    const Microseconds furthest = time + std::llround((heldBackBase + heldBackPerRate * _rate) * 1e6);
    while (madeUntil() < time && lineEnd() < furthest && produce()) {
        if (_output.size() >= pieceSize)
            write();
    }
    write();
}

void SoundRenderer::write() {
    _stream.write(_output);
    _output.clear();
}

bool SoundRenderer::produce() {
    if (lineEnd() >= _end) {
        appendSilence(longestSilence);
    } else if (_nextFrame) {
        const Microseconds offset = _nextFrame->pts - lineEnd();
        if (offset > (_isInTrack ? jitter : 0) && framesUntil(_nextFrame->pts) > 0)
            appendSilence(std::min(framesUntil(_nextFrame->pts), longestSilence));
        else
            appendFrame(*std::exchange(_nextFrame, nullptr));
    } else if (const FrameHandle frame = _decoder.receive()) {
        _nextFrame = _resampler.convert(frame.get());
    } else {
        // Asked first: a packet that the reader has counted is then sure to be found.
        const PacketReader::Progress progress = _reader.progress();
        if (auto packet = _reader.take(AVMEDIA_TYPE_AUDIO))
            _decoder.send(std::move(*packet));
        else if (progress.isExhausted || framesUntil(progress.playableUntil) > longestSilence)
            appendSilence(longestSilence);
        else
            return false;
    }
    return true;
}

void SoundRenderer::appendFrame(const AVFrame& frame) {
    const bool joins = _isInTrack && frame.pts >= lineEnd() - jitter;
    const std::int64_t first = joins ? 0 : std::clamp<std::int64_t>(-framesUntil(frame.pts), 0, frame.nb_samples);
    const std::int64_t count = std::min(frame.nb_samples - first, framesUntil(_end) + 1);
    if (count <= 0)
        return;
    append({reinterpret_cast<const float*>(frame.data[0]) + first * _channelCount,
            static_cast<std::size_t>(count * _channelCount)});
    _isInTrack = true;
}

void SoundRenderer::appendSilence(std::int64_t count) {
    append(std::vector<float>(static_cast<std::size_t>(count * _channelCount)));
    _isInTrack = false;
}

void SoundRenderer::append(std::span<const float> samples) {
    const std::size_t former = _output.size();
    _stretcher->process(samples, _output);
    _frameCount += std::ssize(samples) / _channelCount;
    _madeFrameCount += static_cast<std::int64_t>(_output.size() - former) / _channelCount;
}

Microseconds SoundRenderer::madeUntil() const {
    return _lineStart + std::llround(static_cast<double>(_madeFrameCount) * _rate * 1e6 / _sampleRate);
}

std::int64_t SoundRenderer::framesUntil(Microseconds time) const {
    return av_rescale(time - _lineStart, _sampleRate, oneSecond) - _frameCount;
}
