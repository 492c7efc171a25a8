/*
 * Fits resampled sound into blocks of the codec's frame size, using a running count of samples as
 * the clock of the output. `open` has to succeed first, as it creates the resampler and the codec
 * settings that the rest relies on. `encode` compares each frame's time with the count and has
 * `append` fill in silence or skip samples; `finish` empties the resampler and sends the last,
 * possibly short, block.
 */
#include "platform/media/private/AudioEncoder.h"

#include <algorithm>

namespace {

constexpr Microseconds largestJitter = oneSecond / 50;

// The codec's list ends with a zero. Without a list the answer is 48000 too.
int supportedRate(const AVCodec& codec, int wanted) {
    for (const int* rate = codec.supported_samplerates; rate && *rate; ++rate)
        if (*rate == wanted)
            return wanted;
    return 48000;
}

float* samplesOf(const AVFrame& frame, int channel) {
    return reinterpret_cast<float*>(frame.extended_data[channel]);
}

} // namespace

int AudioEncoder::open(const Settings& settings) {
    if (const int result = makeCodec(AV_CODEC_ID_AAC); result < 0)
        return result;
    // Beyond stereo, 5.1 is the layout that every player knows.
    const int channelCount = settings.channelCount >= 6 ? 6 : std::clamp(settings.channelCount, 1, 2);
    _codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    _codec->sample_rate = supportedRate(*_codec->codec, settings.sampleRate);
    // One tick is one sample, which lets `_sampleCount` serve directly as a block's timestamp.
    _codec->time_base = {1, _codec->sample_rate};
    _codec->bit_rate = std::int64_t{settings.bitRatePerChannel} * channelCount;
    av_channel_layout_default(&_codec->ch_layout, channelCount);
    _resampler.emplace(_codec->sample_fmt, _codec->sample_rate, channelCount);
    _volume = settings.volume;

    FFmpegOptions options;
    options.set("aac_coder", "fast");
    return openCodec(options);
}

int AudioEncoder::encode(const AVFrame& frame) {
    const FrameHandle sound = _resampler->convert(&frame);
    if (!sound)
        return 0;
    const auto toSamples = [this](Microseconds time) { return av_rescale(time, _codec->sample_rate, oneSecond); };
    // At 48000 Hz with 48000 samples written, sound at 1.1 s gives 4800 samples of silence, and
    // sound at 0.95 s loses its first 2400.
    std::int64_t gap = toSamples(sound->pts) - _sampleCount;
    // Ignored jitter is not forgotten: the next frame is measured against the same count, so a
    // growing drift is corrected once it passes 20 ms. The first sound is placed exactly.
    if (_sampleCount > 0 && std::abs(gap) <= toSamples(largestJitter))
        gap = 0;
    // A negative gap makes this range empty, so nothing is added.
    if (const int result = append(nullptr, 0, gap); result < 0)
        return result;
    return append(sound.get(), std::max<std::int64_t>(0, -gap), sound->nb_samples);
}

int AudioEncoder::finish() {
    const FrameHandle rest = _resampler->convert(nullptr);
    int result = rest ? append(rest.get(), 0, rest->nb_samples) : 0;
    if (result >= 0 && _block)
        result = sendBlock();
    return result < 0 ? result : Encoder::finish();
}

int AudioEncoder::append(const AVFrame* sound, std::int64_t first, std::int64_t end) {
    while (first < end) {
        if (const int result = _block ? 0 : beginBlock(); result < 0)
            return result;
        // With frames of 1024 and 1000 samples waiting, 100 more are split into 24 and 76.
        const std::int64_t count = std::min<std::int64_t>(end - first, _codec->frame_size - _block->nb_samples);
        for (int channel = 0; channel < _codec->ch_layout.nb_channels; ++channel) {
            float* target = samplesOf(*_block, channel) + _block->nb_samples;
            for (std::int64_t index = 0; index < count; ++index)
                target[index] = sound ? _volume * samplesOf(*sound, channel)[first + index] : 0;
        }
        first += count;
        _sampleCount += count;
        _block->nb_samples += static_cast<int>(count);
        // A full block leaves at once, so a waiting block has room and each turn of the loop
        // advances.
        if (const int result = _block->nb_samples == _codec->frame_size ? sendBlock() : 0; result < 0)
            return result;
    }
    return 0;
}

int AudioEncoder::beginBlock() {
    FrameHandle block = makeFrame();
    block->format = _codec->sample_fmt;
    block->sample_rate = _codec->sample_rate;
    block->nb_samples = _codec->frame_size;
    block->pts = _sampleCount;
    if (av_channel_layout_copy(&block->ch_layout, &_codec->ch_layout) < 0 || av_frame_get_buffer(block.get(), 0) < 0)
        return AVERROR(ENOMEM);
    // The full size was needed only to allocate the buffer; from here the field counts the samples
    // filled in.
    block->nb_samples = 0;
    _block = std::move(block);
    return 0;
}

int AudioEncoder::sendBlock() {
    // The block is taken out before sending, so even after a failure the next samples start a new
    // one.
    const FrameHandle block = std::move(_block);
    return send(block.get());
}
