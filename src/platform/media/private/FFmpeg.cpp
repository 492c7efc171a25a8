/*
 * These functions put FFmpeg's C interface into the terms of the media code: handles that free
 * what they own, results turned into readable errors, and times turned into microseconds. The
 * makers throw when memory runs out, so their callers need not check for null.
 */
#include "platform/media/private/FFmpeg.h"

#include "platform/media/assets/TLMediaError.h"

#include <algorithm>

extern "C" {
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// The reason is a string literal and is never null, so it can be copied into an error without a
// check.
struct Meaning {
    TLMediaErrorCode code;
    /// Empty where the code says all.
    const char* reason;
};

/// FFmpeg's texts are for its developers, and those of the system speak of sockets and descriptors: neither reaches
/// a user.
Meaning meaningOf(int result) {
    using enum TLMediaErrorCode;
    // `AVERROR` turns a system error number into a negative result, so those of the system and
    // FFmpeg's own tags can share one switch. A result not listed becomes `Unknown` without a
    // reason.
    switch (result) {
    case AVERROR_EXIT: return {Cancelled, ""};
    case AVERROR(ENOENT):
    case AVERROR(ENOTDIR): return {FileNotFound, "There is no such file or folder."};
    case AVERROR_HTTP_NOT_FOUND: return {FileNotFound, "The server has no such file."};
    case AVERROR(EACCES):
    case AVERROR(EPERM): return {NotPermitted, "Access to it is not allowed."};
    case AVERROR_HTTP_UNAUTHORIZED:
    case AVERROR_HTTP_FORBIDDEN: return {NotPermitted, "The server refused to send it."};
    case AVERROR_INVALIDDATA: return {FormatNotRecognized, "Its data is damaged, or of a kind that is not known."};
    // During reading, `Demuxer::endWith` treats this result as the normal end. It becomes an error
    // when opening runs out of bytes.
    case AVERROR_EOF: return {FormatNotRecognized, "It ends too soon."};
    case AVERROR(EINVAL): return {FormatNotRecognized, "Some of its values are not valid."};
    case AVERROR(EISDIR): return {FormatNotRecognized, "It is a folder."};
    case AVERROR_DEMUXER_NOT_FOUND: return {FormatNotRecognized, "Its format is not one that can be read."};
    case AVERROR_PROTOCOL_NOT_FOUND: return {FormatNotRecognized, "Its address is not of a kind that can be opened."};
    case AVERROR_STREAM_NOT_FOUND: return {FormatNotRecognized, "It holds no pictures or sound."};
    case AVERROR_DECODER_NOT_FOUND:
        return {DecodeFailed, "Its pictures or sound are in a format that cannot be decoded."};
    case AVERROR_ENCODER_NOT_FOUND: return {EncodeFailed, "There is no encoder for that format."};
    case AVERROR(ECONNABORTED):
        return {NetworkFailed, "The server could not be reached, or could not prove who it is."};
    case AVERROR(ECONNREFUSED): return {NetworkFailed, "The server refused the connection."};
    case AVERROR(ECONNRESET): return {NetworkFailed, "The connection to the server was lost."};
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH): return {NetworkFailed, "The server could not be reached."};
    case AVERROR(ETIMEDOUT): return {NetworkFailed, "The server stopped sending it."};
    case AVERROR_HTTP_BAD_REQUEST:
    case AVERROR_HTTP_OTHER_4XX: return {NetworkFailed, "The server refused the request."};
    case AVERROR_HTTP_SERVER_ERROR: return {NetworkFailed, "The server failed to answer."};
    case AVERROR(ENOSPC): return {DiskFull, "No space is left on it."};
    case AVERROR(EDQUOT): return {DiskFull, "Your share of it is used up."};
    case AVERROR(EFBIG): return {DiskFull, "The file would be larger than the disk allows."};
    case AVERROR(EROFS): return {Unknown, "The disk can only be read."};
    case AVERROR(EEXIST): return {Unknown, "A file of that name is already there."};
    case AVERROR(ENOMEM): return {Unknown, "There is not enough memory."};
    case AVERROR(EIO): return {Unknown, "The disk could not read or write it."};
    case AVERROR_PATCHWELCOME:
    case AVERROR(ENOSYS):
    case AVERROR_EXPERIMENTAL: return {Unknown, "It uses a feature that is not supported."};
    case changedFileResult: return {Unknown, "The file changed while it was being read."};
    default: return {Unknown, ""};
    }
}

template <class T>
FFmpegHandle<T> adopt(T* allocated) {
    // FFmpeg reports a failed allocation as null; the exception keeps an empty handle from
    // reaching a caller.
    if (!allocated)
        throw std::bad_alloc();
    return FFmpegHandle<T>(allocated);
}

} // namespace

void FFmpegDeleter::operator()(AVPacket* packet) const {
    // FFmpeg sets the pointer it is given to null, which here is only the parameter. The data that
    // the packet refers to is released with it.
    av_packet_free(&packet);
}

void FFmpegDeleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void FFmpegDeleter::operator()(AVCodecContext* context) const {
    // This also closes the codec if it was opened, so no separate call is needed before a handle
    // is reset.
    avcodec_free_context(&context);
}

void FFmpegDeleter::operator()(AVCodecParameters* parameters) const {
    avcodec_parameters_free(&parameters);
}

void FFmpegDeleter::operator()(SwrContext* context) const {
    swr_free(&context);
}

void FFmpegDeleter::operator()(SwsContext* context) const {
    // Unlike the others, this function takes the pointer itself and not its address.
    sws_freeContext(context);
}

PacketHandle makePacket() {
    // The packet is empty: it has no data until a read or an encoder fills it.
    return adopt(av_packet_alloc());
}

FFmpegHandle<AVCodecParameters> makeCodecParameters() {
    return adopt(avcodec_parameters_alloc());
}

FrameHandle makeFrame() {
    return adopt(av_frame_alloc());
}

void prepareFFmpeg() {
    // A static local is initialized once, even if several threads arrive together, so this can be
    // called before each use at little cost.
    [[maybe_unused]] static const bool isPrepared = [] {
        av_log_set_level(AV_LOG_QUIET);
        return avformat_network_init() >= 0;
    }();
}

std::shared_ptr<PNError> errorFromFFmpeg(int result) {
    const auto [code, reason] = meaningOf(result);
    PNError::Details details{.failureReason = reason};
    // This result maps to `Unknown`, which says nothing of what went wrong, so the error gets a
    // description besides its reason.
    if (result == changedFileResult)
        details.description = "The media could not be read.";
    return TLMakeMediaError(code, std::move(details));
}

Microseconds toMicroseconds(const KNTime& time, Microseconds fallback) {
    // One half becomes 500,000 at this scale.
    const KNTime scaled = time.convertedToScale(oneSecond);
    // Infinite times are sorted out before the numeric check, so that `fallback` is left for times
    // that have no place on the line at all.
    if (scaled.isPositiveInfinity())
        return endOfTime;
    if (scaled.isNegativeInfinity())
        return -endOfTime;
    if (!scaled.isNumeric())
        return fallback;
    // A time too large for microseconds comes back at a coarser scale.
    if (scaled.timescale != oneSecond)
        return scaled.value < 0 ? -endOfTime : endOfTime;
    // A numeric time can still lie beyond the limits. Held to a quarter of the 64-bit range, two
    // such times can be added or subtracted without overflow.
    return std::clamp(scaled.value, -endOfTime, endOfTime);
}
