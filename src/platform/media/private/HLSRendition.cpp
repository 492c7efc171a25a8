/*
 * Joins the segments of a playlist into one run of bytes and lets a container read packets out of
 * it. Reading ahead with peek makes the container call readBytes, which opens the header and then
 * one segment after another as more bytes are wanted. When a segment of another discontinuity or
 * with another header comes up, the bytes end, and peek opens a new container there. Renditions
 * that share an origins map agree on the time that stands for zero.
 */
#include "platform/media/private/HLSRendition.h"

#include "platform/runtime/PNFormat.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int bufferSize = 32 << 10;
/// Times that stray further than this from the playlist's have wrapped around, or belong to another clock.
constexpr Microseconds largestDrift = 60 * oneSecond;

} // namespace

HLSRendition::HLSRendition(PNURL url, Reach reach, Interrupter& interrupter, Origins& origins)
    : _interrupter(interrupter), _origins(origins), _segments(std::move(url), reach, interrupter) {}

HLSRendition::~HLSRendition() {
    close();
}

void HLSRendition::close() {
    // The container goes first, because it reads through the byte context that is freed below.
    _container.close();
    _resource.close();
    // FFmpeg may have replaced the buffer while probing, so the one to free is the context's
    // present one.
    if (_joinedBytes)
        av_freep(&_joinedBytes->buffer);
    avio_context_free(&_joinedBytes);
    _next = {};
}

int HLSRendition::openAt(std::int64_t sequenceNumber) {
    close();
    const HLSPlaylist::Segment& segment = _segments.segmentWithNumber(sequenceNumber);
    // Compare before _firstSegment is overwritten. When the run goes on, as after a seek within
    // it, the old StreamInfo objects stay, and decoding is not told to start afresh.
    if (!continuesFirstSegment(segment))
        _streams.clear();
    // A copy, because a refresh of the list replaces the segments that the reference points into.
    // Its own number counts from here on, since the list may have given the nearest segment
    // instead.
    _firstSegment = segment;
    _nextSequenceNumber = _firstSegment.sequenceNumber;
    _needsHeader = !_firstSegment.header.url.isEmpty();
    _isAtDiscontinuity = false;

    const auto read = [](void* self, std::uint8_t* buffer, int size) {
        return static_cast<HLSRendition*>(self)->readBytes(buffer, size);
    };
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
    _joinedBytes = buffer ? avio_alloc_context(buffer, bufferSize, 0, this, read, nullptr, nullptr) : nullptr;
    if (!_joinedBytes)
        return AVERROR(ENOMEM);

    FFmpegOptions options;
    options.set("format_whitelist", "mpegts,mov,aac,mp3,ac3,eac3");
    options.set("analyzeduration", std::to_string(oneSecond / 2));
    // Opening already calls readBytes, so the fields above must be set by now.
    int result = _container.open(*_joinedBytes, _firstSegment.data.url, _interrupter, options);
    if (result < 0) {
        // The byte context keeps the error that reading met, which tells more than the
        // container's. It must be fetched before close frees the context.
        result = _joinedBytes->error < 0 ? _joinedBytes->error : result;
        close();
        return result;
    }
    chooseOrigin();
    if (_streams.size() < _indexes.size())
        connectStreams();
    return 0;
}

bool HLSRendition::continuesFirstSegment(const HLSPlaylist::Segment& segment) const {
    return segment.discontinuityNumber == _firstSegment.discontinuityNumber && segment.header == _firstSegment.header;
}

// If the container starts at 10 s and its segment at 4 s, the origin is 6 s. A second rendition
// that arrives at 6.1 s then takes the shared 6 s, which preserves the real offset between the
// two. One that arrives at 100 s is over the limit and replaces the shared value.
void HLSRendition::chooseOrigin() {
    _origin = _container.startTime() - _firstSegment.start;
    // Bare sound has no times of its own.
    if (!_container.hasFormat("mpegts") && !_container.hasFormat("mov"))
        return;
    Microseconds& shared = _origins.try_emplace(_firstSegment.discontinuityNumber, _origin).first->second;
    if (std::abs(shared - _origin) > largestDrift)
        shared = _origin;
    _origin = shared;
}

std::optional<unsigned> HLSRendition::findStream(AVMediaType type) const {
    for (unsigned number = 0; number < _container.context().nb_streams; ++number)
        if (_container.context().streams[number]->codecpar->codec_type == type)
            return number;
    return std::nullopt;
}

std::optional<StreamInfo> HLSRendition::describeStream(AVMediaType type) const {
    const auto number = findStream(type);
    return number ? _container.describeStream(*number) : std::nullopt;
}

void HLSRendition::connectStreams() {
    _streams.clear();
    for (const auto& [type, index] : _indexes) {
        if (auto stream = describeStream(type)) {
            stream->index = index;
            _streams[static_cast<int>(*findStream(type))] = std::make_shared<StreamInfo>(std::move(*stream));
        }
    }
}

int HLSRendition::peek() {
    while (!_next.data) {
        PacketHandle data;
        int result = isOpen() ? _container.read(data, _origin) : AVERROR(EIO);
        // Only an end that openNextResource caused at a discontinuity leads on; any other is the
        // playlist's end. _nextSequenceNumber still names the segment that was held back.
        if (result == AVERROR_EOF && _isAtDiscontinuity)
            result = openAt(_nextSequenceNumber);
        else if (result >= 0 && _streams.contains(data->stream_index)) {
            _next.stream = _streams[data->stream_index];
            _next.data = std::move(data);
        }
        if (result < 0)
            return result;
    }
    return 0;
}

int HLSRendition::readBytes(std::uint8_t* buffer, int size) {
    while (true) {
        if (!_resource.context())
            if (const int result = openNextResource(); result < 0)
                return result;
        const int wanted = static_cast<int>(std::min<std::int64_t>(size, _bytesLeft));
        _resource.willRead();
        // A used-up byte range counts as the end of the file, although the resource itself may go
        // on.
        const int count = wanted > 0 ? avio_read_partial(_resource.context(), buffer, wanted) : AVERROR_EOF;
        if (count > 0)
            _bytesLeft -= count;
        // Zero must not reach FFmpeg as a result, so both it and the end of a resource move on to
        // the next one.
        if (count != AVERROR_EOF && count != 0)
            return _resource.explain(count);
        _resource.close();
    }
}

int HLSRendition::openNextResource() {
    if (std::exchange(_needsHeader, false))
        return openResource(_firstSegment.header);
    if (const int result = _segments.waitForSegment(_nextSequenceNumber); result < 0)
        return result;

    // Looked up only after waiting, since a refresh may have replaced the list. If it has slid
    // from 7 on to 9, this gives segment 9, and 10 comes next.
    const HLSPlaylist::Segment& segment = _segments.segmentWithNumber(_nextSequenceNumber);
    _isAtDiscontinuity = !continuesFirstSegment(segment);
    if (_isAtDiscontinuity)
        return AVERROR_EOF;
    const int result = openResource(segment.data);
    if (result >= 0)
        _nextSequenceNumber = segment.sequenceNumber + 1;
    return result;
}

int HLSRendition::openResource(const HLSPlaylist::Resource& resource) {
    std::optional<ByteSource::Encryption> encryption;
    if (!resource.keyURL.isEmpty()) {
        if (const int result = fetchKey(resource.keyURL); result < 0)
            return result;
        encryption = {_key, resource.initializationVector};
    }
    if (const int result = _resource.open(resource.url, _segments.reach(), _interrupter, encryption); result < 0)
        return result;
    // Without a length the limit is never reached, and the resource's own end decides.
    _bytesLeft = resource.length.value_or(std::numeric_limits<std::int64_t>::max());
    if (resource.offset > 0 && avio_seek(_resource.context(), resource.offset, SEEK_SET) < 0) {
        _resource.close();
        return AVERROR(EIO);
    }
    return 0;
}

int HLSRendition::fetchKey(const PNURL& url) {
    // Segments often share a key, so the last one is kept. _keyURL changes only after success, so
    // a failed fetch is tried again.
    if (url == _keyURL)
        return 0;
    ByteSource bytes;
    std::string key;
    int result = bytes.open(url, _segments.reach(), _interrupter);
    if (result >= 0)
        result = bytes.readAll(key);
    if (result < 0 || key.size() != 16)
        return result < 0 ? result : AVERROR_INVALIDDATA;

    _keyURL = url;
    _key.clear();
    // Without the mask a negative char would be widened: the byte A5 would give ffffffa5 instead
    // of a5.
    for (const char byte : key)
        _key += PNFormat("%02x", byte & 0xFF);
    return 0;
}
