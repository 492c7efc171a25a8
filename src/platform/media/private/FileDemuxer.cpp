#include "platform/media/private/FileDemuxer.h"

#include "platform/media/assets/TLMediaType.h"
#include "platform/media/private/MovieBox.h"
#include "platform/media/private/MovieUserData.h"

#include <algorithm>
#include <span>
#include <sstream>
#include <utility>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace {

/// The boxes of a fragmented movie before its first fragment hold no samples, so they are small; a start longer than
/// this is that of a whole movie's index.
constexpr std::int64_t longestMovieStart = 64 << 10;

/// What the boxes of a movie before its first fragment or its media say.
struct MovieStart {
    /// Its index says that fragments follow.
    bool isFragmented = false;
    /// A table of its fragments comes before the first.
    bool listsFragments = false;
};

/// Reads the boxes before the first fragment or media; the bytes are left after them. Nothing for bytes that are not a
/// movie's.
MovieStart readMovieStart(AVIOContext& bytes) {
    std::string start;
    for (bool isFirst = true; std::ssize(start) < longestMovieStart; isFirst = false) {
        std::uint8_t header[8];
        if (avio_read(&bytes, header, sizeof header) != sizeof header)
            break;
        const std::uint32_t size = AV_RB32(header);
        const std::uint32_t type = AV_RB32(header + 4);
        const bool isMedia = type == TLFourCharacterCode("moof") || type == TLFourCharacterCode("mdat");
        // A box of 64-bit size, or one that runs to the end, is media.
        if ((isFirst && type != TLFourCharacterCode("ftyp")) || isMedia || size < sizeof header ||
            std::ssize(start) + size > longestMovieStart)
            break;
        start.append(reinterpret_cast<const char*>(header), sizeof header);
        std::string contents(size - sizeof header, '\0');
        if (avio_read(&bytes, reinterpret_cast<std::uint8_t*>(contents.data()), static_cast<int>(contents.size())) !=
            std::ssize(contents))
            break;
        start += contents;
    }

    std::istringstream file(start);
    const MovieBox boxes{.end = std::ssize(start)};
    const auto movie = boxes.find(file, TLFourCharacterCode("moov"));
    return {.isFragmented = movie && movie->find(file, TLFourCharacterCode("mvex")),
            .listsFragments = boxes.find(file, TLFourCharacterCode("sidx")).has_value()};
}

} // namespace

Demuxer::Opened FileDemuxer::open(ByteSource bytes, std::shared_ptr<Interrupter> interrupter) {
    std::unique_ptr<FileDemuxer> demuxer(new FileDemuxer(std::move(bytes), std::move(interrupter)));
    const int result = demuxer->start();
    return finishOpening(std::move(demuxer), result);
}

FileDemuxer::FileDemuxer(ByteSource bytes, std::shared_ptr<Interrupter> interrupter)
    : Demuxer(std::move(interrupter)), _bytes(std::move(bytes)) {}

FileDemuxer::~FileDemuxer() {
    if (_scanner.joinable()) {
        _interrupter->interrupt();
        _scanner.join();
    }
}

int FileDemuxer::start() {
    const PNURL url = _bytes.location();
    if (const int result = openContainer(url); result < 0)
        return _bytes.explain(result);

    _origin = _container.startTime();
    // What the container says of the length of fragments that it has not all read is that of those it has.
    if (const auto end = _container.endTime(); end && *end > _origin && !_hasUnlistedFragments)
        _info.duration = *end - _origin;
    const bool canSeekBytes = _bytes.context()->seekable & AVIO_SEEKABLE_NORMAL;
    _info.isSeekable = _info.duration && canSeekBytes;
    // Bytes that come with neither a length nor a duration, as from a broadcast, have no end to wait for.
    _info.isLive = !_info.duration && !canSeekBytes && avio_size(_bytes.context()) <= 0;
    _info.isMovieFile = _container.hasFormat("mov");
    if (_info.isMovieFile && url.isFileURL())
        _info.userData = readMovieUserData(url.path());
    describeStreams();
    describeMetadata();
    return 0;
}

int FileDemuxer::openContainer(const PNURL& url) {
    AVIOContext& bytes = *_bytes.context();
    // Only bytes that can be sought in are looked ahead in, and only those can be read again from the start.
    MovieStart movie;
    if (!url.isFileURL() && (bytes.seekable & AVIO_SEEKABLE_NORMAL)) {
        _bytes.willRead();
        movie = readMovieStart(bytes);
        // The container must start at the first byte, and a server that cannot go back there has failed.
        if (const int rewound = _bytes.rewind(); rewound < 0)
            return rewound;
    }
    FFmpegOptions options;
    if (movie.isFragmented && !movie.listsFragments) {
        // FFmpeg finds such fragments by reading every one of them before the first packet, which from a server
        // means waiting for the whole movie, and failing with it. Without seeks it reads them as they come.
        _hasUnlistedFragments = true;
        bytes.seekable = 0;
        return _container.open(bytes, url, *_interrupter, options, _bytes.contentType());
    }
    const int result = _container.open(bytes, url, *_interrupter, options, _bytes.contentType());
    // A fragmented movie needs no look beyond what comes in order; another one that failed needed what it missed.
    if (!_bytes.hasFailed() || result == AVERROR_EXIT || (result < 0 && !movie.isFragmented))
        return result;
    // The server failed a read or a seek that the container could do without: a look at the end for the length, or
    // for an index. What that found may come from anywhere, and it may have left the bytes anywhere. So open again,
    // with no look beyond what comes in order, and let seeks be made afterwards, but not in a fragmented movie: FFmpeg
    // would take them to look for the fragments that it has not read.
    _container.close();
    if (const int rewound = _bytes.rewind(); rewound < 0)
        return rewound;
    const int seekable = std::exchange(bytes.seekable, 0);
    FFmpegOptions again;
    const int reopened = _container.open(bytes, url, *_interrupter, again, _bytes.contentType());
    if (!movie.isFragmented)
        bytes.seekable = seekable;
    return reopened;
}

void FileDemuxer::describeStreams() {
    for (unsigned number = 0; number < _container.context().nb_streams; ++number) {
        const AVStream& stream = *_container.context().streams[number];
        if ((stream.disposition & AV_DISPOSITION_ATTACHED_PIC) && _info.artwork.empty())
            _info.artwork.assign(stream.attached_pic.data, stream.attached_pic.data + stream.attached_pic.size);
        if (av_stream_get_side_data(&stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr))
            _info.isProtected = true;

        auto info = _container.describeStream(number);
        // Damaged data makes streams of which nothing is known.
        if (!info || (info->type() == AVMEDIA_TYPE_VIDEO && info->naturalSize().isEmpty()) ||
            (info->type() == AVMEDIA_TYPE_AUDIO && info->parameters->sample_rate <= 0))
            continue;
        info->index = static_cast<int>(_info.streams.size());
        _info.streams.push_back(std::make_shared<StreamInfo>(std::move(*info)));
        _streamNumbers.push_back(static_cast<int>(number));
    }
}

void FileDemuxer::describeMetadata() {
    const AVFormatContext& context = _container.context();
    // Ogg keeps the tags of the file in its first stream.
    const AVDictionary* tags =
        _container.hasFormat("ogg") && context.nb_streams > 0 ? context.streams[0]->metadata : context.metadata;
    for (const AVDictionaryEntry* tag = nullptr; (tag = av_dict_get(tags, "", tag, AV_DICT_IGNORE_SUFFIX));)
        _info.tags.emplace(tag->key, tag->value);

    for (const AVChapter* chapter : std::span(context.chapters, context.nb_chapters)) {
        const Microseconds start =
            std::max<Microseconds>(0, rescaleToMicroseconds(chapter->start, chapter->time_base) - _origin);
        const Microseconds end = chapter->end == AV_NOPTS_VALUE
                                     ? _info.duration.value_or(start)
                                     : rescaleToMicroseconds(chapter->end, chapter->time_base) - _origin;
        _info.chapters.push_back({start, std::max(start, end), tagValue(chapter->metadata, "title")});
    }
}

void FileDemuxer::selectStreams(std::vector<int> indexes) {
    Demuxer::selectStreams(std::move(indexes));
    const AVFormatContext& context = _container.context();
    for (AVStream* stream : std::span(context.streams, context.nb_streams))
        stream->discard = AVDISCARD_ALL;
    for (const auto& stream : _info.streams)
        if (isSelected(stream->index))
            context.streams[_streamNumbers[stream->index]]->discard = AVDISCARD_DEFAULT;
}

Demuxer::Result FileDemuxer::read(Packet& packet) {
    while (_search.take(packet))
        if (isSelected(packet.stream->index))
            return Result::Packet;
    return readFromContainer(packet);
}

Demuxer::Result FileDemuxer::readFromContainer(Packet& packet) {
    _isUntouched = false;
    while (!_interrupter->isInterrupted()) {
        _bytes.willRead();
        if (const int result = _container.read(packet.data, _origin); result < 0)
            return endWith(_bytes.explain(result));
        const auto index = std::ranges::find(_streamNumbers, packet.data->stream_index) - _streamNumbers.begin();
        if (index < std::ssize(_streamNumbers) && isSelected(static_cast<int>(index))) {
            packet.stream = _info.streams[index];
            return Result::Packet;
        }
    }
    return Result::Interrupted;
}

std::optional<Microseconds> FileDemuxer::seek(Microseconds time) {
    if (_isUntouched && time <= 0)
        return 0;
    const StreamInfo* stream = leadingStream();
    if (!_info.isSeekable || !stream)
        return std::nullopt;
    if (_scanned)
        takeScannedContainer();

    _isUntouched = false;
    _error = nullptr;
    const Microseconds limit = KeyFrameSearch::latestStart(*stream, std::clamp<Microseconds>(time, 0, *_info.duration));
    const bool isExact = _info.isMovieFile || _container.hasFormat("matroska");
    const auto reader = [this](Packet& packet) { return readFromContainer(packet); };
    for (Microseconds backOff = 0; !_interrupter->isInterrupted() && !_error; backOff = 2 * backOff + oneSecond / 2) {
        const bool isFromStart = limit - backOff < 0;
        if (seekRoughly(stream->index, isFromStart ? -oneSecond : limit - backOff)) {
            const auto found = _search.find(reader, *stream, limit, isExact && backOff == 0);
            if (found && (*found <= limit || isFromStart) && !_interrupter->isInterrupted())
                return found;
        }
        if (isFromStart)
            break;
    }
    _search.clear();
    return std::nullopt;
}

void FileDemuxer::startScan(std::function<void()> didScan) {
    // Such fragments are only looked for in bytes that can be sought in.
    if (!_hasUnlistedFragments || _scanner.joinable())
        return;
    std::vector<AVCodecID> codecs;
    for (const AVStream* stream : std::span(_container.context().streams, _container.context().nb_streams))
        codecs.push_back(stream->codecpar->codec_id);
    _scanner = std::thread(
        [this, url = _bytes.location(), origin = _origin, codecs = std::move(codecs), didScan = std::move(didScan)] {
            auto found = scan(url, *_interrupter, origin, codecs);
            if (!found)
                return;
            {
                std::lock_guard lock(_scanMutex);
                _scan = std::move(found);
            }
            didScan();
        });
}

std::unique_ptr<FileDemuxer::Scan> FileDemuxer::scan(const PNURL& url, Interrupter& interrupter, Microseconds origin,
                                                     const std::vector<AVCodecID>& codecs) {
    auto scan = std::make_unique<Scan>();
    if (scan->bytes.open(url, Reach::RemoteOnly, interrupter) < 0)
        return nullptr;
    AVIOContext& bytes = *scan->bytes.context();
    scan->bytes.willRead();
    FFmpegOptions options;
    // A look that did not get to the end, or that found another movie, has found nothing that can be trusted.
    if (scan->container.open(bytes, url, interrupter, options, scan->bytes.contentType()) < 0 ||
        scan->bytes.hasFailed() || interrupter.isInterrupted() || !(bytes.seekable & AVIO_SEEKABLE_NORMAL))
        return nullptr;
    const AVFormatContext& context = scan->container.context();
    if (!std::ranges::equal(std::span(context.streams, context.nb_streams), codecs, {},
                            [](const AVStream* stream) { return stream->codecpar->codec_id; }) ||
        scan->container.startTime() != origin)
        return nullptr;
    const auto end = scan->container.endTime();
    if (!end || *end <= origin)
        return nullptr;
    scan->duration = *end - origin;
    return scan;
}

bool FileDemuxer::finishScan() {
    std::lock_guard lock(_scanMutex);
    if (!_scan)
        return false;
    _scanned = std::move(_scan);
    _info.duration = _scanned->duration;
    _info.isSeekable = true;
    return true;
}

void FileDemuxer::takeScannedContainer() {
    const std::unique_ptr<Scan> scanned = std::move(_scanned);
    // The container reads its bytes, so it goes first.
    _container = std::move(scanned->container);
    _bytes = std::move(scanned->bytes);
    _search.clear();
    selectStreams(std::vector(_selectedStreams));
}

bool FileDemuxer::seekRoughly(int streamIndex, Microseconds time) {
    // An interruption or a lost connection sticks to the bytes until it is cleared.
    _bytes.clearFailure();

    AVFormatContext& context = _container.context();
    const int number = _streamNumbers[streamIndex];
    const std::int64_t position = av_rescale_q(time + _origin, microsecondTimeBase, context.streams[number]->time_base);
    if (av_seek_frame(&context, number, position, AVSEEK_FLAG_BACKWARD) >= 0)
        return true;
    return time < 0 && (av_seek_frame(&context, number, position, 0) >= 0 ||
                        av_seek_frame(&context, number, 0, AVSEEK_FLAG_BYTE) >= 0);
}
