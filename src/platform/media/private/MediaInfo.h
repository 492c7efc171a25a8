#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/media/private/FFmpeg.h"
#include "platform/runtime/PNValue.h"

/// One video, audio or subtitle stream. Immutable once a demuxer has handed it out.
struct StreamInfo {
    AVMediaType type() const { return parameters->codec_type; }
    /// The identifier of its `TLAssetTrack` and `TLMediaSelectionOption`.
    int trackID() const { return index + 1; }
    /// The size of the picture with square pixels, before it is turned.
    DWSize naturalSize() const;
    /// The same, turned upright.
    DWSize displaySize() const;

    /// The position in `MediaInfo::streams`.
    int index = 0;
    std::shared_ptr<const AVCodecParameters> parameters;
    /// FFmpeg's AV_DISPOSITION_ flags.
    int disposition = 0;
    std::string language;
    std::string title;
    /// 0 when unknown.
    double frameRate = 0;
    double pixelAspect = 1;
    /// How often the picture must be turned clockwise to be upright, from 0 to 3.
    int quarterTurns = 0;
    /// Its pictures are stored out of order, and only decoding tells when each is shown.
    bool lacksPresentationTimes = false;
    /// In a composition, the part that belongs to the clip. `Decoder` drops what lies outside.
    Microseconds validFrom = -endOfTime;
    Microseconds validUntil = endOfTime;
};

/// What opening an asset finds out.
struct MediaInfo {
    struct Chapter {
        Microseconds start = 0;
        Microseconds end = 0;
        std::string title;
    };

    /// The video or audio stream that plays unless another is chosen, or null.
    std::shared_ptr<const StreamInfo> defaultStream(AVMediaType type) const;

    /// Cover pictures and data streams are left out.
    std::vector<std::shared_ptr<const StreamInfo>> streams;
    /// Absent for live media and when unknown.
    std::optional<Microseconds> duration;
    bool isLive = false;
    /// It comes in segments from a playlist.
    bool isStreaming = false;
    /// The longest that one of those segments lasts.
    Microseconds segmentDuration = 0;
    bool isSeekable = false;
    bool isProtected = false;
    /// Of the MP4 and MOV family.
    bool isMovieFile = false;
    std::vector<Chapter> chapters;
    std::map<std::string, std::string> tags;
    /// The short boxes in a movie file's user data, by type.
    std::map<std::uint32_t, PNData> userData;
    /// An encoded cover picture.
    PNData artwork;
};

/// Compressed data with the description needed to decode it. Its times are in `Microseconds`.
struct Packet {
    /// When it is shown, or failing that decoded. `AV_NOPTS_VALUE` when it has neither time.
    Microseconds time() const { return data->pts != AV_NOPTS_VALUE ? data->pts : data->dts; }
    Microseconds decodeTime() const { return data->dts != AV_NOPTS_VALUE ? data->dts : data->pts; }
    bool isKeyFrame() const { return data->flags & AV_PKT_FLAG_KEY; }

    PacketHandle data;
    /// A different object, with the same index, wherever decoding starts afresh: at each clip of a composition and
    /// each discontinuity of a playlist. Codec, size and turns may change there.
    std::shared_ptr<const StreamInfo> stream;
};
