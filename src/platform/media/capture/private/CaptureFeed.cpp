/*
 * Turns what a device delivers into FFmpeg frames and hands them to the consumers of that medium.
 * Raw pictures are checked and converted to planar YUV, JPEG goes through a decoder, and sound is
 * copied as interleaved floats. Input that cannot be used yields a null frame, which `handOut`
 * drops. The decoder and its stream description are kept between pictures, which relies on a
 * device delivering on one thread at a time.
 */
#include "platform/media/capture/private/CaptureFeed.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLMediaType.h"

#include <libyuv.h>

namespace {

using Format = TLCapturePicture::Format;

constexpr int largestSide = 16384;

struct Layout {
    libyuv::FourCC code;
    /// Of the first plane.
    int bytesPerPixel;
    bool isPlanar;
};

Layout layoutOf(Format format) {
    switch (format) {
    case Format::I420: return {libyuv::FOURCC_I420, 1, true};
    case Format::NV12: return {libyuv::FOURCC_NV12, 1, true};
    case Format::YUYV: return {libyuv::FOURCC_YUY2, 2, false};
    case Format::UYVY: return {libyuv::FOURCC_UYVY, 2, false};
    // `libyuv` names its formats by the value of a little-endian word, so its ARGB is B, G, R, A
    // in memory. JPEG never gets here, as `deliver` sends it to the decoder.
    default: return {libyuv::FOURCC_ARGB, 4, false};
    }
}

/// The least number of bytes of a picture whose rows are `rowLength` pixels apart.
std::size_t byteCount(const Layout& layout, std::size_t rowLength, std::size_t height) {
    // Chroma is shared by two pixels, so odd sizes round up. A planar picture of 5 by 3 needs 15 +
    // 2 * 3 * 2 = 27 bytes, and a YUYV row of 5 pixels takes the 12 bytes of 6.
    const std::size_t pairs = (rowLength + 1) / 2;
    const std::size_t stored = layout.bytesPerPixel == 2 ? 2 * pairs : rowLength;
    return stored * layout.bytesPerPixel * height + (layout.isPlanar ? 2 * pairs * ((height + 1) / 2) : 0);
}

FrameHandle copyPicture(const TLCapturePicture& picture) {
    const Layout layout = layoutOf(picture.format);
    // Padding is counted in pixels: YUYV rows of 2624 bytes are 1312 pixels apart. The conversion
    // is told that this is the width of the source and crops it to the picture's own.
    const int rowLength = picture.bytesPerRow > 0 ? picture.bytesPerRow / layout.bytesPerPixel : picture.width;
    // The signs are tested before `byteCount`, which takes unsigned sizes. The limit on both sides
    // also keeps its products small.
    if (picture.width <= 0 || picture.height <= 0 || rowLength < picture.width || rowLength > largestSide ||
        picture.height > largestSide || picture.bytes.size() < byteCount(layout, rowLength, picture.height))
        return nullptr;

    FrameHandle frame = makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = picture.width;
    frame->height = picture.height;
    frame->colorspace = captureColorSpace;
    frame->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const int result =
        libyuv::ConvertToI420(picture.bytes.data(), picture.bytes.size(), frame->data[0], frame->linesize[0],
                              frame->data[1], frame->linesize[1], frame->data[2], frame->linesize[2], 0, 0, rowLength,
                              picture.height, picture.width, picture.height, libyuv::kRotate0, layout.code);
    return result == 0 ? std::move(frame) : nullptr;
}

FrameHandle copySound(const TLCaptureSound& sound) {
    if (sound.sampleRate <= 0 || sound.channelCount <= 0)
        return nullptr;
    FrameHandle frame = makeFrame();
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = sound.sampleRate;
    // Samples per channel, rounded down: 7 values in 2 channels give 3, and the last value is
    // dropped. No samples at all make `av_frame_get_buffer` fail, so no empty frame is handed out.
    frame->nb_samples = static_cast<int>(sound.samples.size() / sound.channelCount);
    av_channel_layout_default(&frame->ch_layout, sound.channelCount);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    std::copy_n(sound.samples.data(), frame->nb_samples * sound.channelCount, reinterpret_cast<float*>(frame->data[0]));
    return frame;
}

void handOut(const FrameHandle& frame, double time, const CaptureConsumers& consumers) {
    if (!frame)
        return;
    frame->pts = toMicroseconds(KNTime::fromSeconds(time, oneSecond));
    // All consumers see the same frame, so one that keeps it must clone it and leave its contents
    // alone.
    for (const auto& consumer : consumers)
        consumer->consume(*frame);
}

} // namespace

void CaptureFeed::setConsumers(std::string_view mediaType, CaptureConsumers consumers) {
    (mediaType == TLMediaTypeVideo ? _videoConsumers : _audioConsumers) = std::move(consumers);
}

void CaptureFeed::deliver(const TLCapturePicture& picture) {
    // The list is loaded once and its copy keeps the consumers alive through the call, even if
    // `setConsumers` replaces it meanwhile. With nobody to receive it, a picture is neither
    // converted nor decoded.
    if (const CaptureConsumers consumers = _videoConsumers.load(); !consumers.empty())
        handOut(picture.format == Format::JPEG ? decodeJPEG(picture.bytes) : copyPicture(picture), picture.time,
                consumers);
}

FrameHandle CaptureFeed::decodeJPEG(std::span<const std::uint8_t> bytes) {
    if (!_jpegStream) {
        prepareFFmpeg();
        FFmpegHandle<AVCodecParameters> parameters = makeCodecParameters();
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_MJPEG;
        _jpegStream = std::make_shared<StreamInfo>(StreamInfo{.parameters = std::move(parameters)});
    }
    PacketHandle packet = makePacket();
    // FFmpeg takes the size as an `int`, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > INT_MAX || av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0)
        return nullptr;
    // The packet's own memory has the padding that FFmpeg's decoders may read beyond the data,
    // which the device's bytes need not have.
    std::copy(bytes.begin(), bytes.end(), packet->data);
    packet->flags = AV_PKT_FLAG_KEY;
    _jpegDecoder.send({std::move(packet), _jpegStream});
    return _jpegDecoder.receive();
}

void CaptureFeed::deliver(const TLCaptureSound& sound) {
    if (const CaptureConsumers consumers = _audioConsumers.load(); !consumers.empty())
        handOut(copySound(sound), sound.time, consumers);
}

void CaptureFeed::fail(std::shared_ptr<PNError> error) {
    // A device may fail without saying why; the handler still gets an error that is not null.
    _didFail(error ? error : TLMakeMediaError(TLMediaErrorCode::Unknown));
}
