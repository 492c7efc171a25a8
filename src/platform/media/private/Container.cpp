#include "platform/media/private/Container.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/display.h>
}

namespace {

/// Sound that starts no more than this before the first picture is an encoder's run-up.
constexpr Microseconds longestRunUp = oneSecond / 4;
constexpr int longestRunOfDamage = 1000;
/// FFmpeg's readers of these fetch further resources by themselves, from any server and without checking its
/// certificate. So they serve for local files only.
constexpr const char* referringFormats = "concat,dash,hls,imf";
/// A guess at the format with no better score than this may be wrong, by FFmpeg's own account.
constexpr int weakestScore = AVPROBE_SCORE_RETRY;

/// Containers by the extensions and media types that name them, where FFmpeg's lists leave those out.
struct Naming {
    const char* format;
    const char* extensions;
    const char* types;
};

constexpr Naming namings[] = {
    {"mov", "mov,mp4,m4a,m4v,m4b,3gp,3g2,qt", "video/mp4,audio/mp4,video/quicktime,video/3gpp,audio/3gpp"},
    {"matroska", "mkv,mka,mk3d,webm", "video/webm,audio/webm,video/x-matroska,audio/x-matroska"},
    {"ogg", "ogg,ogv,oga,ogx,opus,spx", "audio/ogg,video/ogg,application/ogg"},
    {"mpegts", "ts,m2ts,mts,m2t", "video/mp2t"},
    {"mpeg", "mpg,mpeg,vob,m2p", "video/mpeg"},
    {"avi", "avi", "video/x-msvideo,video/avi"},
    {"mp3", "mp3", "audio/mpeg,audio/mp3"},
    {"aac", "aac", "audio/aac,audio/aacp"},
    {"wav", "wav", "audio/wav,audio/x-wav,audio/wave"},
    {"flac", "flac", "audio/flac,audio/x-flac"},
};

bool isNamedIn(const char* list, const std::string& name) {
    return list && !name.empty() && av_match_name(name.c_str(), list);
}

/// The formats that the URL's extension or the server's media type names, ours first.
std::vector<const AVInputFormat*> namedFormats(const PNURL& url, std::string_view contentType) {
    const std::string extension = url.pathExtension();
    std::string type(contentType.substr(0, contentType.find(';')));
    std::erase(type, ' ');
    std::vector<const AVInputFormat*> formats;
    const auto add = [&](const AVInputFormat* format) {
        if (format && !(format->flags & AVFMT_NOFILE) && std::ranges::find(formats, format) == formats.end())
            formats.push_back(format);
    };
    for (const Naming& naming : namings)
        if (isNamedIn(naming.extensions, extension) || isNamedIn(naming.types, type))
            add(av_find_input_format(naming.format));
    void* iteration = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&iteration))
        if (isNamedIn(format->extensions, extension) || isNamedIn(format->mime_type, type))
            add(format);
    return formats;
}

/// Whether a failure is one of reading the bytes, or of the process, rather than of what the bytes hold.
bool isFailureOfBytes(int result, const AVIOContext& bytes) {
    return result == AVERROR_EXIT || result == AVERROR(ENOMEM) || (bytes.error < 0 && bytes.error != AVERROR_EOF);
}

/// FFmpeg's readers say "I/O error" of bytes that end before they are done with them. Only a failure of the bytes
/// themselves is one of the disk.
int readerResult(int result, const AVIOContext& bytes) {
    return result == AVERROR(EIO) && !isFailureOfBytes(result, bytes) ? AVERROR_EOF : result;
}

bool isVideo(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

bool isAudio(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

int quarterTurns(const AVStream& stream) {
    std::size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(std::int32_t))
        return 0;
    const double degrees = -av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    return std::isfinite(degrees) ? static_cast<int>(std::lround(degrees / 90) & 3) : 0;
}

double positiveOr(AVRational ratio, double fallback) {
    return ratio.num > 0 && ratio.den > 0 ? av_q2d(ratio) : fallback;
}

} // namespace

Microseconds rescaleToMicroseconds(std::int64_t time, AVRational timeBase) {
    return std::clamp(av_rescale_q(time, timeBase, microsecondTimeBase), -endOfTime / 2, endOfTime / 2);
}

std::string tagValue(const AVDictionary* tags, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0);
    return entry ? entry->value : "";
}

int Container::open(AVIOContext& bytes, const PNURL& url, Interrupter& interrupter, FFmpegOptions& options,
                    std::string_view contentType) {
    close();
    const std::string name = url.isFileURL() ? url.path() : url.absoluteString();
    options.set("protocol_whitelist", url.isFileURL() ? "file,crypto" : "none");
    const auto isAllowed = [&](const AVInputFormat* format) {
        return url.isFileURL() || !av_match_name(format->name, referringFormats);
    };
    const AVInputFormat* guess = nullptr;
    const int score = av_probe_input_buffer2(&bytes, &guess, name.c_str(), nullptr, 0, 0);
    if (score < 0)
        return score;
    // Some readers take nearly any bytes for theirs, and make noise of them. So a weak guess stands only where the
    // name or the server's type names the same format, and then its reader has the last word. Else the formats that
    // these name are tried in turn.
    const std::vector<const AVInputFormat*> formats = namedFormats(url, contentType);
    if (score > weakestScore || std::ranges::find(formats, guess) != formats.end())
        return isAllowed(guess) ? openAs(*guess, bytes, name, interrupter, options) : AVERROR_DEMUXER_NOT_FOUND;
    for (const AVInputFormat* format : formats) {
        if (!isAllowed(format))
            continue;
        if (const std::int64_t position = avio_seek(&bytes, 0, SEEK_SET); position < 0)
            return isFailureOfBytes(static_cast<int>(position), bytes) ? static_cast<int>(position)
                                                                       : AVERROR_DEMUXER_NOT_FOUND;
        const int result = openAs(*format, bytes, name, interrupter, options);
        if (result >= 0 && _context->nb_streams > 0)
            return result;
        if (isFailureOfBytes(result, bytes))
            return result;
        close();
    }
    return AVERROR_DEMUXER_NOT_FOUND;
}

int Container::openAs(const AVInputFormat& format, AVIOContext& bytes, const std::string& name,
                      Interrupter& interrupter, FFmpegOptions& options) {
    // FFmpeg would call a format that the caller does not take an invalid argument.
    if (const AVDictionaryEntry* taken = av_dict_get(*options.get(), "format_whitelist", nullptr, 0);
        taken && av_match_list(format.name, taken->value, ',') <= 0)
        return AVERROR_DEMUXER_NOT_FOUND;
    _context = avformat_alloc_context();
    if (!_context)
        return AVERROR(ENOMEM);
    _context->pb = &bytes;
    // MPEG program streams leave out the time of many pictures, key frames among them.
    _context->flags |= AVFMT_FLAG_GENPTS;
    _context->interrupt_callback = interruptCallback(interrupter);
    // Each try takes the options afresh.
    AVDictionary* attempt = nullptr;
    if (av_dict_copy(&attempt, *options.get(), 0) < 0) {
        av_dict_free(&attempt);
        return AVERROR(ENOMEM);
    }
    int result = avformat_open_input(&_context, name.c_str(), &format, &attempt);
    av_dict_free(&attempt);
    // Probing decodes a picture, which would be a good part of the time to the first frame.
    if (result >= 0 && !headerTellsAll())
        result = std::min(0, avformat_find_stream_info(_context, nullptr));
    return readerResult(result, bytes);
}

Container& Container::operator=(Container&& other) noexcept {
    if (this != &other) {
        close();
        _context = std::exchange(other._context, nullptr);
    }
    return *this;
}

bool Container::hasFormat(const char* name) const {
    return av_match_name(name, _context->iformat->name);
}

bool Container::headerTellsAll() const {
    const auto isKnown = [](const AVStream* stream) {
        const bool isTimed = stream->nb_frames > 0 && stream->start_time != AV_NOPTS_VALUE && stream->duration > 0;
        if (isVideo(*stream))
            return isTimed && stream->codecpar->width > 0 && stream->avg_frame_rate.num > 0;
        if (isAudio(*stream))
            return isTimed && stream->codecpar->sample_rate > 0 && stream->codecpar->ch_layout.nb_channels > 0;
        return true;
    };
    return hasFormat("mov") && std::all_of(_context->streams, _context->streams + _context->nb_streams, isKnown);
}

std::optional<StreamInfo> Container::describeStream(unsigned number) const {
    AVStream& stream = *_context->streams[number];
    if (!isVideo(stream) && !isAudio(stream) && stream.codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
        return std::nullopt;
    FFmpegHandle<AVCodecParameters> parameters(avcodec_parameters_alloc());
    if (!parameters || avcodec_parameters_copy(parameters.get(), stream.codecpar) < 0)
        return std::nullopt;

    StreamInfo info{.parameters = std::move(parameters),
                    .disposition = stream.disposition,
                    .language = tagValue(stream.metadata, "language"),
                    .title = tagValue(stream.metadata, "title"),
                    .validFrom = 0};
    if (isVideo(stream)) {
        info.frameRate = positiveOr(stream.avg_frame_rate, positiveOr(stream.r_frame_rate, 0));
        info.pixelAspect = std::clamp(positiveOr(av_guess_sample_aspect_ratio(_context, &stream, nullptr), 1), .1, 10.);
        info.quarterTurns = quarterTurns(stream);
        info.lacksPresentationTimes = stream.codecpar->video_delay > 0 && (hasFormat("avi") || hasFormat("mpeg"));
    }
    return info;
}

Microseconds Container::startTime() const {
    Microseconds video = endOfTime;
    Microseconds audio = endOfTime;
    for (const AVStream* stream : std::span(_context->streams, _context->nb_streams)) {
        if (stream->start_time == AV_NOPTS_VALUE || !(isVideo(*stream) || isAudio(*stream)))
            continue;
        Microseconds& earliest = isVideo(*stream) ? video : audio;
        earliest = std::min(earliest, rescaleToMicroseconds(stream->start_time, stream->time_base));
    }
    const Microseconds start = video - audio <= longestRunUp ? video : audio;
    return start == endOfTime ? 0 : start;
}

std::optional<Microseconds> Container::endTime() const {
    std::optional<Microseconds> end;
    for (const AVStream* stream : std::span(_context->streams, _context->nb_streams)) {
        if (stream->duration <= 0 || !(isVideo(*stream) || isAudio(*stream)))
            continue;
        const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        end = std::max(end.value_or(-endOfTime), rescaleToMicroseconds(start, stream->time_base) +
                                                     rescaleToMicroseconds(stream->duration, stream->time_base));
    }
    if (_context->duration <= 0)
        return end;
    const Microseconds duration = rescaleToMicroseconds(_context->duration, AV_TIME_BASE_Q);
    // Matroska's "duration" is the time of its end.
    return hasFormat("matroska") ? duration : end.value_or(startTime() + duration);
}

int Container::read(PacketHandle& packet, Microseconds origin) {
    packet = makePacket();
    int result = av_read_frame(_context, packet.get());
    for (int attempt = 0; result < 0 && attempt < longestRunOfDamage; ++attempt) {
        AVIOContext& bytes = *_context->pb;
        if (bytes.error < 0 && bytes.error != AVERROR_EOF)
            return bytes.error;
        if (result == AVERROR_EXIT || result == AVERROR_EOF)
            return result;
        if (bytes.eof_reached)
            return AVERROR_EOF;
        result = av_read_frame(_context, packet.get());
    }
    if (result < 0)
        return AVERROR_EOF;
    // What was read up to a broken connection is only a part of the packet.
    if ((packet->flags & AV_PKT_FLAG_CORRUPT) && _context->pb->error < 0)
        return _context->pb->error;

    const AVRational timeBase = _context->streams[packet->stream_index]->time_base;
    for (std::int64_t* time : {&packet->pts, &packet->dts})
        if (*time != AV_NOPTS_VALUE)
            *time = rescaleToMicroseconds(*time, timeBase) - origin;
    packet->duration = rescaleToMicroseconds(packet->duration, timeBase);
    packet->time_base = microsecondTimeBase;
    return 0;
}
