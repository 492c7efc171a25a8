#pragma once

#include "platform/runtime/KNTime.h"

#include <limits>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

class PNError;
struct SwrContext;
struct SwsContext;

// What every user of FFmpeg shares: owning handles, the unit of time, and errors.

struct FFmpegDeleter {
    void operator()(AVPacket* packet) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVCodecContext* context) const;
    void operator()(AVCodecParameters* parameters) const;
    void operator()(SwrContext* context) const;
    void operator()(SwsContext* context) const;
};

template <class T>
using FFmpegHandle = std::unique_ptr<T, FFmpegDeleter>;
using PacketHandle = FFmpegHandle<AVPacket>;
using FrameHandle = FFmpegHandle<AVFrame>;
using CodecHandle = FFmpegHandle<AVCodecContext>;

PacketHandle makePacket();
FrameHandle makeFrame();
FFmpegHandle<AVCodecParameters> makeCodecParameters();

/// The options of one FFmpeg call.
class FFmpegOptions {
public:
    FFmpegOptions() = default;
    FFmpegOptions(const FFmpegOptions&) = delete;
    FFmpegOptions& operator=(const FFmpegOptions&) = delete;
    ~FFmpegOptions() { av_dict_free(&_dictionary); }

    void set(const char* key, const std::string& value) { av_dict_set(&_dictionary, key, value.c_str(), 0); }
    AVDictionary** get() { return &_dictionary; }

private:
    AVDictionary* _dictionary = nullptr;
};

/// Keeps FFmpeg's chatter off the host's terminal and readies its networking. Call it before the first use.
void prepareFFmpeg();

/// Ours, not FFmpeg's: a local file has become shorter, or has been written over, while it was being read.
inline constexpr int changedFileResult = FFERRTAG('T', 'L', 'F', 'C');

/// An FFmpeg result as an error of the media domain that a user can read, in words of ours.
std::shared_ptr<PNError> errorFromFFmpeg(int result);

/// The unit of every packet and frame time, counted from the start of the asset.
using Microseconds = std::int64_t;
inline constexpr Microseconds oneSecond = 1'000'000;
inline constexpr AVRational microsecondTimeBase{1, oneSecond};
/// Later than any time, yet safe to add a time to.
inline constexpr Microseconds endOfTime = std::numeric_limits<Microseconds>::max() / 4;
/// Containers round times, some to a millisecond. A frame that starts this little after a time counts as its frame.
inline constexpr Microseconds frameTimeSlack = 600;

/// Infinite times give ±`endOfTime`; invalid and indefinite ones give `fallback`.
Microseconds toMicroseconds(const KNTime& time, Microseconds fallback = 0);
inline KNTime fromMicroseconds(Microseconds time) {
    return {time, oneSecond};
}
