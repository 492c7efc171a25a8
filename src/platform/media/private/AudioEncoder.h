#pragma once

#include "platform/media/private/Encoder.h"
#include "platform/media/private/Resampler.h"

/// Compresses sound of any format to AAC. The result starts at time zero and stays in step with the times of the
/// frames: a gap becomes silence and an overlap is cut, unless it is as small as the jitter of a clock.
class AudioEncoder final : public Encoder {
public:
    struct Settings {
        /// A rate that AAC lacks becomes 48000.
        int sampleRate = 48000;
        int channelCount = 2;
        int bitRatePerChannel = 96000;
        float volume = 1;
    };

    explicit AudioEncoder(Sink sink) : Encoder(std::move(sink)) {}

    int open(const Settings& settings);
    int encode(const AVFrame& frame) override;
    int finish() override;

private:
    /// Null `sound` stands for silence.
    int append(const AVFrame* sound, std::int64_t first, std::int64_t end);
    int beginBlock();
    int sendBlock();

    std::optional<Resampler> _resampler;
    float _volume = 1;
    /// The samples that wait until there are as many as the codec takes at once.
    FrameHandle _block;
    std::int64_t _sampleCount = 0;
};
