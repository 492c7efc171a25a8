#pragma once

#include "platform/media/capture/private/CaptureConsumer.h"
#include "platform/media/playback/private/SoundStream.h"
#include "platform/media/private/Resampler.h"

/// Plays captured sound as it comes, and skips ahead rather than lag. Any thread; all of it is under the Pulse lock.
class AudioMonitor final : public CaptureConsumer {
public:
    void setVolume(float volume) { _stream.setVolume(volume); }
    void consume(const AVFrame& frame) override;

private:
    static constexpr int sampleRate = 48000;
    static constexpr int channelCount = 2;

    bool isLagging();

    SoundStream _stream{sampleRate, channelCount, [] {}};
    Resampler _resampler{AV_SAMPLE_FMT_FLT, sampleRate, channelCount};
    double _secondsWritten = 0;
    /// How much had been written when the stream was last asked for its position.
    double _secondsWrittenAtRequest = 0;
};
