/*
 * Feeds decoded or captured frames to libavcodec's H.264 encoder in one fixed format. `open`
 * settles that format and has to succeed before the first `encode`. Each frame's own format is
 * then compared with it: a match is passed on by reference, anything else goes through a scaler
 * that is kept until the input format changes.
 */
#include "platform/media/private/VideoEncoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

/// Pictures that name no matrix have the one that is usual at their size.
AVColorSpace resolve(AVColorSpace colorSpace, int width, int height) {
    switch (colorSpace) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_BT2020_NCL: return colorSpace;
    // Both names stand for the same coefficients. Folding them into one keeps a frame from being
    // converted for its label alone.
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return AVCOL_SPC_SMPTE170M;
    default: return width >= 1280 || height > 576 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    }
}

} // namespace

VideoEncoder::PictureFormat VideoEncoder::PictureFormat::of(const AVFrame& frame) {
    return {frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
            resolve(frame.colorspace, frame.width, frame.height), frame.color_range == AVCOL_RANGE_JPEG};
}

int VideoEncoder::open(const Settings& settings) {
    if (const int result = makeCodec(AV_CODEC_ID_H264); result < 0)
        return result;
    // Chroma at 4:2:0 has half of each side, so sides must be even: 853 becomes 852, and 1 becomes
    // 2. The range stays limited, so a full-range frame never equals the output and is always
    // converted.
    _output = {std::max(2, settings.width & ~1), std::max(2, settings.height & ~1), AV_PIX_FMT_YUV420P,
               resolve(settings.colorSpace, settings.width, settings.height)};
    // Zero, negative and NaN rates all fail the comparison and give 30.
    const double frameRate = settings.frameRate >= 1 ? std::min(settings.frameRate, 1000.0) : 30;

    _codec->width = _output.width;
    _codec->height = _output.height;
    _codec->pix_fmt = _output.pixels;
    _codec->colorspace = _output.colorSpace;
    _codec->color_range = AVCOL_RANGE_MPEG;
    _codec->time_base = microsecondTimeBase;
    _codec->framerate = av_d2q(frameRate, 120'000);
    // Counted in pictures: at 30 a second, a key frame comes after at most 60.
    _codec->gop_size = static_cast<int>(std::lround(2 * frameRate));
    // Live threads share each picture and wait for the slowest, so on a busy machine few are faster than many.
    _codec->thread_count = settings.isLive ? 1 + _output.width * _output.height / 1'000'000 : 0;

    FFmpegOptions options;
    if (settings.bitRate > 0)
        _codec->bit_rate = settings.bitRate;
    else
        options.set("crf", std::to_string(settings.quality));
    options.set("preset", settings.isLive ? "ultrafast" : "veryfast");
    if (settings.isLive)
        options.set("tune", "zerolatency");
    return openCodec(options);
}

int VideoEncoder::encode(const AVFrame& frame) {
    // `AV_NOPTS_VALUE` is the lowest 64-bit number, so a frame without a time is dropped here too.
    if (frame.pts <= _lastTime)
        return 0;
    _lastTime = frame.pts;

    const FrameHandle picture = makeFrame();
    const bool fits = PictureFormat::of(frame) == _output;
    // A reference shares the pixels but has its own fields, so the changes below leave the
    // caller's frame alone. `convert` answers with a positive row count on success, hence the test
    // for negative results only.
    if (const int result = fits ? av_frame_ref(picture.get(), &frame) : convert(frame, *picture); result < 0)
        return result;
    picture->pts = frame.pts;
    // Where the source had its key frames is no concern of ours.
    picture->pict_type = AV_PICTURE_TYPE_NONE;
    return send(picture.get());
}

int VideoEncoder::convert(const AVFrame& frame, AVFrame& picture) {
    if (!prepareScaler(PictureFormat::of(frame)))
        return AVERROR(EINVAL);
    picture.width = _output.width;
    picture.height = _output.height;
    picture.format = _output.pixels;
    if (const int result = av_frame_get_buffer(&picture, 0); result < 0)
        return result;
    return sws_scale(_scaler.get(), frame.data, frame.linesize, 0, frame.height, picture.data, picture.linesize);
}

bool VideoEncoder::prepareScaler(const PictureFormat& input) {
    // A scaler that could not be made is null, so the next frame tries again even in the same
    // format.
    if (_scaler && input == _scalerInput)
        return true;
    _scalerInput = input;
    _scaler.reset(sws_getContext(input.width, input.height, input.pixels, _output.width, _output.height, _output.pixels,
                                 SWS_BICUBIC, nullptr, nullptr, nullptr));
    // One in 16.16 fixed point, for contrast and saturation.
    constexpr int unchanged = 1 << 16;
    if (_scaler)
        sws_setColorspaceDetails(_scaler.get(), sws_getCoefficients(input.colorSpace), input.hasFullRange,
                                 sws_getCoefficients(_output.colorSpace), false, 0, unchanged, unchanged);
    return _scaler != nullptr;
}
