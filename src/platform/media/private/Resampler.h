#pragma once

#include "platform/media/private/FFmpeg.h"

/// Brings sound to one sample format, rate and number of channels, whatever each frame has. One thread at a time.
class Resampler {
public:
    Resampler(AVSampleFormat format, int sampleRate, int channelCount);
    ~Resampler();

    /// A new frame with the time of `frame`. A change of rate holds a few samples back, which a null `frame` gives
    /// up. Null when there is nothing to give.
    FrameHandle convert(const AVFrame* frame);
    /// Forgets what is held back, as after a seek.
    void reset() { _context.reset(); }

private:
    bool prepareFor(const AVFrame& frame);

    AVSampleFormat _format;
    int _sampleRate;
    AVChannelLayout _layout{};
    FFmpegHandle<SwrContext> _context;
    int _inputFormat = AV_SAMPLE_FMT_NONE;
    int _inputRate = 0;
    AVChannelLayout _inputLayout{};
};
