/*
 * Runs each frame through a swresample context that lasts from call to call, holding samples back,
 * and that is built anew after `reset` or when the input's format, rate or channels change.
 */
#include "platform/media/private/Resampler.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

Resampler::Resampler(AVSampleFormat format, int sampleRate, int channelCount)
    : _format(format), _sampleRate(sampleRate) {
    av_channel_layout_default(&_layout, channelCount);
}

Resampler::~Resampler() {
    av_channel_layout_uninit(&_layout);
    av_channel_layout_uninit(&_inputLayout);
}

FrameHandle Resampler::convert(const AVFrame* frame) {
    if (frame ? !prepareFor(*frame) : !_context)
        return nullptr;

    const int inputCount = frame ? frame->nb_samples : 0;
    FrameHandle output = makeFrame();
    output->format = _format;
    output->sample_rate = _sampleRate;
    output->nb_samples = swr_get_out_samples(_context.get(), inputCount);
    // Samples held back come out first, so the frame starts earlier: 480 of them at 48000 a second
    // set it back by 10000 microseconds. The delay must be read before `swr_convert` changes it.
    output->pts = frame ? frame->pts - swr_get_delay(_context.get(), oneSecond) : AV_NOPTS_VALUE;
    if (av_channel_layout_copy(&output->ch_layout, &_layout) < 0 || av_frame_get_buffer(output.get(), 0) < 0)
        return nullptr;

    const auto** input = frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr;
    // Until here the count was an upper bound to size the buffer by. What was really made can be
    // nothing, when a short input is held back whole.
    output->nb_samples = swr_convert(_context.get(), output->extended_data, output->nb_samples, input, inputCount);
    if (output->nb_samples <= 0)
        return nullptr;
    output->pkt_duration = av_rescale(output->nb_samples, oneSecond, _sampleRate);
    return output;
}

bool Resampler::prepareFor(const AVFrame& frame) {
    if (_context && frame.format == _inputFormat && frame.sample_rate == _inputRate &&
        av_channel_layout_compare(&frame.ch_layout, &_inputLayout) == 0)
        return true;
    // If the setup below fails there is no context, so the next frame tries again even with this
    // same input.
    _inputFormat = frame.format;
    _inputRate = frame.sample_rate;
    av_channel_layout_copy(&_inputLayout, &frame.ch_layout);

    SwrContext* context = nullptr;
    swr_alloc_set_opts2(&context, &_layout, _format, _sampleRate, &_inputLayout,
                        static_cast<AVSampleFormat>(_inputFormat), _inputRate, 0, nullptr);
    _context.reset(context);
    // Channels that are mixed down must not come out louder than they were.
    if (!context || av_opt_set_double(context, "rematrix_maxval", 1, 0) < 0 || swr_init(context) < 0)
        _context.reset();
    return _context != nullptr;
}
