#include "platform/media/private/FFmpeg.h"

#include "platform/media/assets/TLMediaError.h"

#include <algorithm>

extern "C" {
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

TLMediaErrorCode codeForResult(int result) {
    switch (result) {
    case AVERROR_EXIT: return TLMediaErrorCode::Cancelled;
    case AVERROR(ENOENT):
    case AVERROR(ENOTDIR):
    case AVERROR_HTTP_NOT_FOUND: return TLMediaErrorCode::FileNotFound;
    case AVERROR(EACCES):
    case AVERROR(EPERM):
    case AVERROR_HTTP_UNAUTHORIZED:
    case AVERROR_HTTP_FORBIDDEN: return TLMediaErrorCode::NotPermitted;
    case AVERROR_INVALIDDATA:
    case AVERROR_EOF:
    case AVERROR(EINVAL):
    case AVERROR(EISDIR):
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_PROTOCOL_NOT_FOUND:
    case AVERROR_STREAM_NOT_FOUND: return TLMediaErrorCode::FormatNotRecognized;
    case AVERROR_DECODER_NOT_FOUND: return TLMediaErrorCode::DecodeFailed;
    case AVERROR_ENCODER_NOT_FOUND: return TLMediaErrorCode::EncodeFailed;
    case AVERROR(ECONNABORTED):
    case AVERROR(ECONNREFUSED):
    case AVERROR(ECONNRESET):
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
    case AVERROR(ETIMEDOUT):
    case AVERROR_HTTP_BAD_REQUEST:
    case AVERROR_HTTP_OTHER_4XX:
    case AVERROR_HTTP_SERVER_ERROR: return TLMediaErrorCode::NetworkFailed;
    case AVERROR(ENOSPC):
    case AVERROR(EDQUOT):
    case AVERROR(EFBIG): return TLMediaErrorCode::DiskFull;
    default: return TLMediaErrorCode::Unknown;
    }
}

template <class T>
FFmpegHandle<T> adopt(T* allocated) {
    if (!allocated)
        throw std::bad_alloc();
    return FFmpegHandle<T>(allocated);
}

} // namespace

void FFmpegDeleter::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void FFmpegDeleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void FFmpegDeleter::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}

void FFmpegDeleter::operator()(AVCodecParameters* parameters) const {
    avcodec_parameters_free(&parameters);
}

void FFmpegDeleter::operator()(SwrContext* context) const {
    swr_free(&context);
}

void FFmpegDeleter::operator()(SwsContext* context) const {
    sws_freeContext(context);
}

PacketHandle makePacket() {
    return adopt(av_packet_alloc());
}

FFmpegHandle<AVCodecParameters> makeCodecParameters() {
    return adopt(avcodec_parameters_alloc());
}

FrameHandle makeFrame() {
    return adopt(av_frame_alloc());
}

void prepareFFmpeg() {
    [[maybe_unused]] static const bool isPrepared = [] {
        av_log_set_level(AV_LOG_QUIET);
        return avformat_network_init() >= 0;
    }();
}

std::shared_ptr<PNError> errorFromFFmpeg(int result) {
    // The system's texts for these speak of sockets and peers.
    if (result == AVERROR(ETIMEDOUT))
        return TLMakeMediaError(TLMediaErrorCode::NetworkFailed, {.failureReason = "The server stopped sending it."});
    if (result == AVERROR(ECONNRESET))
        return TLMakeMediaError(TLMediaErrorCode::NetworkFailed,
                                {.failureReason = "The connection to the server was lost."});
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    return TLMakeMediaError(codeForResult(result), {.failureReason = reason});
}

Microseconds toMicroseconds(const KNTime& time, Microseconds fallback) {
    const KNTime scaled = time.convertedToScale(oneSecond);
    if (scaled.isPositiveInfinity())
        return endOfTime;
    if (scaled.isNegativeInfinity())
        return -endOfTime;
    if (!scaled.isNumeric())
        return fallback;
    // A time too large for microseconds comes back at a coarser scale.
    if (scaled.timescale != oneSecond)
        return scaled.value < 0 ? -endOfTime : endOfTime;
    return std::clamp(scaled.value, -endOfTime, endOfTime);
}
