/*
 * Frames go into the codec, and the packets that are ready come out at once, are converted to
 * microseconds and are handed to the sink. The codec must be made before it is opened, and opened
 * before `stream` or `send` is used.
 */
#include "platform/media/private/Encoder.h"

StreamInfo Encoder::stream() const {
    FFmpegHandle<AVCodecParameters> parameters(avcodec_parameters_alloc());
    if (!parameters || avcodec_parameters_from_context(parameters.get(), _codec.get()) < 0)
        throw std::bad_alloc();
    return {.parameters = std::move(parameters),
            .disposition = AV_DISPOSITION_DEFAULT,
            .frameRate = av_q2d(_codec->framerate)};
}

int Encoder::makeCodec(AVCodecID identifier) {
    prepareFFmpeg();
    const AVCodec* codec = avcodec_find_encoder(identifier);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    _codec.reset(avcodec_alloc_context3(codec));
    return _codec ? 0 : AVERROR(ENOMEM);
}

int Encoder::openCodec(FFmpegOptions& options) {
    // Headers go into the codec's extradata instead of the packets, from where `stream` copies
    // them with the other parameters.
    _codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return avcodec_open2(_codec.get(), nullptr, options.get());
}

int Encoder::send(const AVFrame* frame) {
    // A null frame starts the draining, after which the codec accepts no more frames.
    int result = avcodec_send_frame(_codec.get(), frame);
    while (result >= 0) {
        PacketHandle packet = makePacket();
        result = avcodec_receive_packet(_codec.get(), packet.get());
        // The codec wants another frame, or has been drained: both are success.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return 0;
        if (result < 0)
            break;
        av_packet_rescale_ts(packet.get(), _codec->time_base, microsecondTimeBase);
        // A failure of the sink ends the loop and becomes the result.
        result = _sink(std::move(packet));
    }
    return result;
}
