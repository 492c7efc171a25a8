#pragma once

#include "platform/media/playback/private/PacketReader.h"
#include "platform/media/playback/private/SoundStream.h"
#include "platform/media/playback/private/TimeStretcher.h"
#include "platform/media/private/Decoder.h"
#include "platform/media/private/Resampler.h"

/// Decodes one sound track and keeps a `SoundStream` fed with it. It belongs to the session's thread.
///
/// From each start it writes one unbroken line of sound, filling gaps in the track with silence and dropping
/// overlaps, so that the seconds heard tell the media time. Without a sound server it does nothing at all.
class SoundRenderer {
public:
    SoundRenderer(PacketReader& reader, const StreamInfo& track, std::function<void()> wakeOwner);

    SoundStream& stream() { return _stream; }

    /// Seconds that a start should still wait for the server, so that the first sound is not missed.
    double remainingConnectionTime();

    /// Sound begins at the playhead of the next `feed`, and is silent from `end` on. Backward, and at extreme rates,
    /// there is none.
    void start(double rate, Microseconds end);
    void stop();

    /// Call it at least every `feedInterval` while started. Answers the media time in seconds that is being heard,
    /// whenever the server has just told.
    std::optional<double> feed(Microseconds playhead);
    static constexpr double feedInterval = 0.1;

private:
    void beginLine(Microseconds playhead);
    std::optional<double> timeHeard();
    void writeUntil(Microseconds time);
    void write();
    /// False when the reader has yet to bring the next piece.
    bool produce();
    void appendFrame(const AVFrame& frame);
    void appendSilence(std::int64_t count);
    void append(std::span<const float> samples);

    /// Counts of frames are those of the line, before it is stretched.
    std::int64_t framesUntil(Microseconds time) const;
    Microseconds lineEnd() const { return _lineStart + _frameCount * oneSecond / _sampleRate; }
    /// Where the stretched sound made of the line reaches, in the line's time. The stretcher holds some of the line
    /// back, so this is what tells how long the stream can play.
    Microseconds madeUntil() const;

    PacketReader& _reader;
    const int _sampleRate;
    const int _channelCount;
    const double _connectionDeadline;
    SoundStream _stream;
    Decoder _decoder{1};
    Resampler _resampler;
    std::optional<TimeStretcher> _stretcher;

    double _rate = 0;
    Microseconds _end = 0;
    Microseconds _lineStart = 0;
    std::int64_t _frameCount = 0;
    /// Frames that have come out of the stretcher.
    std::int64_t _madeFrameCount = 0;
    /// Decoded, and waiting for the silence before it.
    FrameHandle _nextFrame;
    /// The last samples appended came from the track, so a frame that almost fits joins them as it is.
    bool _isInTrack = false;
    std::vector<float> _output;
    double _latency = 0;
    double _lineUptime = 0;
    double _nextPositionUptime = 0;
};
