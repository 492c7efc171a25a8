/*
 * Keeps a bounded stretch of compressed packets around the playhead. A thread opens the asset,
 * then seeks, reads or idles in a loop, while callers move the playhead and take packets out.
 * `_mutex` guards what both sides share, and is released during seeks and reads so that callers
 * need not wait for input. A seek request empties the buffer at once and leaves a target for the
 * thread. `load`, `advance` and `holds` dereference `_info`, so they must wait until `progress`
 * shows it.
 */
#include "platform/media/playback/private/PacketReader.h"

#include "platform/media/assets/TLMediaError.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/private/Decoder.h"

#include <algorithm>

namespace {

constexpr Microseconds localReadAhead = 2 * oneSecond;
constexpr Microseconds remoteReadAhead = 30 * oneSecond;
// Bounds the unread packets whatever time they cover, so media of a high bit rate may stop short
// of its read-ahead.
constexpr std::size_t mostBytesAhead = 48 << 20;
/// Reading starts again when this much has been used up, so that it comes in bursts and the thread sleeps between.
constexpr Microseconds refillStep = oneSecond;
constexpr Microseconds keptBehind = oneSecond;
/// Reading through this much is cheaper than a seek.
constexpr Microseconds shortDistance = oneSecond;
constexpr Microseconds longestSubtitle = 7 * oneSecond;

bool isRemoteAsset(const TLAsset* asset) {
    const auto* urlAsset = dynamic_cast<const TLURLAsset*>(asset);
    return urlAsset && !urlAsset->URL().isFileURL();
}

// A stream that cannot be decoded is treated as if the asset did not have it.
std::shared_ptr<const StreamInfo> playableStream(const MediaInfo& info, AVMediaType type) {
    auto stream = info.defaultStream(type);
    return stream && Decoder::canDecode(*stream) ? stream : nullptr;
}

std::vector<int> indexesOf(const PacketReader::Streams& streams) {
    std::vector<int> indexes;
    for (const auto& stream : {streams.video, streams.sound, streams.subtitles}) {
        if (stream)
            indexes.push_back(stream->index);
    }
    return indexes;
}

} // namespace

PacketReader::PacketReader(std::shared_ptr<TLAsset> asset, std::function<void()> didProgress)
    : _asset(std::move(asset)), _isRemote(isRemoteAsset(_asset.get())), _didProgress(std::move(didProgress)) {
    setRate(1);
}

void PacketReader::start() {
    _thread = std::thread([this] { run(); });
}

void PacketReader::stop() {
    {
        // The interrupter is for a thread that is busy in the demuxer, the wake-up for one that
        // idles. The demuxer may go only after the join, since the thread uses it without the
        // lock.
        Lock lock(_mutex);
        _isStopping = true;
        _interrupter->interrupt();
    }
    _wakeup.notify();
    if (_thread.joinable())
        _thread.join();
    // Its scanner calls back into this.
    _demuxer.reset();
}

PacketReader::Progress PacketReader::progress() const {
    Lock lock(_mutex);
    // At the end, a stream that stopped early no longer holds playing back. With video up to 10 s
    // and sound up to 4 s, the buffer answers 6 s, but 10 s is reported here.
    return {.info = _info,
            .streams = _streams,
            .seekableWindow = _window,
            .start = _buffer.start(),
            .playableUntil = _isAtEnd ? _buffer.end().value_or(0) : _buffer.playableUntil(),
            .isExhausted = _isAtEnd || isFull(),
            .isEmpty = _isAtEnd && !_error && _buffer.isEmpty(),
            .end = _isAtEnd && !_error ? _buffer.end() : std::nullopt,
            .breaks = _buffer.breaks(),
            .error = _error};
}

void PacketReader::select(const Streams& streams, Microseconds time) {
    Lock lock(_mutex);
    // Must come before `requestSeek`, which tells the new buffer which kinds of stream to expect.
    _streams = streams;
    _hasNewStreams = true;
    requestSeek(time);
}

void PacketReader::dropSubtitles() {
    Lock lock(_mutex);
    _streams.subtitles = nullptr;
    _hasNewStreams = true;
}

bool PacketReader::holds(Microseconds time) const {
    Lock lock(_mutex);
    return bufferHolds(time);
}

void PacketReader::load(Microseconds time) {
    Lock lock(_mutex);
    if (!bufferHolds(time) || !_buffer.canDecodeVideoAt(time))
        requestSeek(time);
    // Set only after the check, because `bufferHolds` measures from the old playhead. With packets
    // up to 12 s and the playhead at 10 s, a load at 60 s lies beyond the reach of 13 s and seeks;
    // with the playhead moved first, it would seem to be held.
    _playhead = time;
    noteHunger();
}

void PacketReader::advance(Microseconds time) {
    Lock lock(_mutex);
    if (!bufferHolds(time))
        return;
    // With a buffer that starts at 10 s, nothing is discarded until the playhead passes 12 s; at
    // 12.1 s, what lies before 11.1 s may go.
    _playhead = time;
    // In steps, since it takes a walk through the buffer.
    if (time - _buffer.start() > keptBehind + refillStep)
        _buffer.discardBefore(time - keptBehind);
    noteHunger();
}

void PacketReader::setRate(double rate) {
    Lock lock(_mutex);
    // Rate 3 reads 6 s ahead locally. Remote media keeps its 30 s until the rate exceeds 15. Rates
    // below 1, negative ones included, count as 1.
    const Microseconds forRate = std::llround(std::clamp(rate, 1.0, 1000.0) * localReadAhead);
    _readAhead = std::max(forRate, _isRemote ? remoteReadAhead : 0);
}

void PacketReader::setFollowsLiveWindow(bool follows) {
    Lock lock(_mutex);
    if (std::exchange(_followsLiveWindow, follows) != follows && _info && _info->isLive)
        _wakeup.notify();
}

std::optional<Microseconds> PacketReader::cueVideo(Microseconds time) {
    Lock lock(_mutex);
    const auto keyFrameTime = _buffer.cueVideo(time);
    // Without a packet to decode, reading goes on even if sound alone already fills the
    // read-ahead.
    _isVideoHungry = !keyFrameTime;
    noteHunger();
    return keyFrameTime;
}

void PacketReader::cueSound(Microseconds time) {
    Lock lock(_mutex);
    _buffer.cueSound(time);
}

std::optional<Packet> PacketReader::take(AVMediaType type) {
    Lock lock(_mutex);
    auto packet = _buffer.take(type);
    if (type == AVMEDIA_TYPE_VIDEO)
        _isVideoHungry = !packet;
    noteHunger();
    return packet;
}

std::deque<Packet> PacketReader::takenVideo(Microseconds time) const {
    Lock lock(_mutex);
    return _buffer.takenVideo(time);
}

bool PacketReader::hasShortcutTo(Microseconds time) const {
    Lock lock(_mutex);
    return _buffer.hasShortcutTo(time);
}

std::optional<Microseconds> PacketReader::pictureTime(Microseconds time) const {
    Lock lock(_mutex);
    return _buffer.pictureTime(time);
}

bool PacketReader::bufferHolds(Microseconds time) const {
    // Media that cannot be sought in has no other way to reach a time than to read on.
    if (!_info->isSeekable)
        return true;
    const Microseconds reach = std::max(_buffer.playableUntil(), _playhead) + shortDistance;
    // After a clean end, any later time counts as held, since a seek would find nothing more.
    return time >= _buffer.start() && (time <= reach || (_isAtEnd && !_error));
}

bool PacketReader::isFull() const {
    return _buffer.unreadByteCount() >= mostBytesAhead;
}

bool PacketReader::wantsMore() {
    const Microseconds missing = _playhead + _readAhead - _buffer.playableUntil();
    // Once filling, it goes on until nothing is missing; once full, it waits until more than
    // `refillStep` is. With 30 s ahead and the playhead at 100 s, it fills to 130 s and resumes
    // when the playhead passes 101 s.
    _isFilling = missing > (_isFilling ? 0 : refillStep);
    return _info && !_isAtEnd && !isFull() && (_isFilling || _isVideoHungry);
}

void PacketReader::noteHunger() {
    if (wantsMore())
        _wakeup.notify();
}

void PacketReader::requestSeek(Microseconds time) {
    // Comes before the return because `select` also needs the thread to take up new streams in
    // media that cannot be sought in.
    _wakeup.notify();
    if (!_info->isSeekable)
        return;
    _buffer = PacketBuffer(time, _streams.video != nullptr, _streams.sound != nullptr);
    _seekTarget = time;
    _playhead = time;
    _isAtEnd = false;
    _error = nullptr;
    if (_isRemote)
        _interrupter->interrupt();
}

void PacketReader::run() {
    const bool isOpen = open();
    _didProgress();
    if (!isOpen)
        return;

    _demuxer->startScan([this] {
        {
            Lock lock(_mutex);
            _hasScanned = true;
        }
        _wakeup.notify();
    });
    Lock lock(_mutex);
    while (!_isStopping) {
        if (std::exchange(_hasScanned, false))
            takeScan();
        // Streams are selected before the seek, so that the packets read at the new place belong
        // to the new selection.
        if (std::exchange(_hasNewStreams, false))
            _demuxer->selectStreams(indexesOf(_streams));
        if (_seekTarget)
            seek(lock);
        else if (wantsMore())
            read(lock);
        else
            idle(lock);
    }
}

bool PacketReader::open() {
    auto [demuxer, error] = Demuxer::open(*_asset, _interrupter);
    Streams streams;
    if (demuxer) {
        streams = {playableStream(demuxer->info(), AVMEDIA_TYPE_VIDEO),
                   playableStream(demuxer->info(), AVMEDIA_TYPE_AUDIO)};
        demuxer->selectStreams(indexesOf(streams));
        if (!streams.video && !streams.sound)
            error = TLMakeMediaError(TLMediaErrorCode::FormatNotRecognized);
    }

    // Live media starts wherever its first packet does.
    Packet first;
    if (demuxer && !error && demuxer->info().isLive) {
        if (demuxer->read(first) != Demuxer::Result::Packet)
            error = demuxer->error() ? demuxer->error() : TLMakeMediaError(TLMediaErrorCode::NetworkFailed);
    }

    Lock lock(_mutex);
    if (!demuxer || error) {
        _error = error ? error : TLMakeMediaError(TLMediaErrorCode::Unknown);
        return false;
    }
    _demuxer = std::move(demuxer);
    _info = std::make_shared<MediaInfo>(_demuxer->info());
    _streams = streams;
    _window = _demuxer->seekableWindow();
    // A first packet at 5000 s puts the playhead there. A negative time gives 0, and so does a
    // missing one, as `AV_NOPTS_VALUE` is the lowest integer.
    _playhead = first.data ? std::max<Microseconds>(first.time(), 0) : 0;
    _buffer = PacketBuffer(_playhead, streams.video != nullptr, streams.sound != nullptr);
    if (first.data)
        _buffer.append(std::move(first));
    return true;
}

/// With the length known, the media can be sought in.
void PacketReader::takeScan() {
    if (!_demuxer->finishScan())
        return;
    // A new object, since `progress` has handed out the old one to readers that do not hold the
    // lock.
    _info = std::make_shared<MediaInfo>(_demuxer->info());
    _window = _demuxer->seekableWindow();
    _didProgress();
}

void PacketReader::seek(Lock& lock) {
    const Microseconds target = *std::exchange(_seekTarget, std::nullopt);
    const bool looksForSubtitles = _streams.subtitles && !_isRemote;
    // Reset under the lock, so that an interruption by a later seek or stop cannot be wiped out.
    _interrupter->reset();
    lock.unlock();
    std::vector<Packet> subtitles = looksForSubtitles ? readSubtitlesBefore(target) : std::vector<Packet>();
    const auto landing = _demuxer->seek(target);
    lock.lock();
    // A newer request has already replaced the buffer, and these packets belong to the old place.
    if (_seekTarget)
        return;

    for (Packet& packet : subtitles)
        _buffer.append(std::move(packet));
    _window = _demuxer->seekableWindow();
    if (landing) {
        // The demuxer may land early: for a target of 10 s and a landing at 8 s, the buffer starts
        // at 8 s.
        _buffer.extendBackTo(*landing);
    } else {
        // A truncated file has nothing there, which is not a failure.
        _isAtEnd = true;
        _error = _isRemote ? _demuxer->error() : nullptr;
    }
    _didProgress();
}

/// A subtitle that is due at `time` may lie in the file well before the key frame.
std::vector<Packet> PacketReader::readSubtitlesBefore(Microseconds time) {
    std::vector<Packet> subtitles;
    if (!_demuxer->seek(std::max<Microseconds>(time - longestSubtitle, 0)))
        return subtitles;
    // For a target of 100 s this reads from about 93 s and drops all but subtitles. It moves the
    // demuxer, so the seek to the target has to follow.
    for (Packet packet; _demuxer->read(packet) == Demuxer::Result::Packet && packet.decodeTime() < time;) {
        if (packet.stream->type() == AVMEDIA_TYPE_SUBTITLE)
            subtitles.push_back(std::move(packet));
    }
    return subtitles;
}

void PacketReader::read(Lock& lock) {
    Packet packet;
    lock.unlock();
    const Demuxer::Result result = _demuxer->read(packet);
    lock.lock();
    if (_seekTarget)
        return;

    _window = _demuxer->seekableWindow();
    if (result == Demuxer::Result::Packet) {
        _isVideoHungry = _isVideoHungry && packet.stream->type() != AVMEDIA_TYPE_VIDEO;
        _buffer.append(std::move(packet));
    } else {
        _isAtEnd = true;
        _error = result == Demuxer::Result::Failed ? _demuxer->error() : nullptr;
    }
    // The callback runs with the mutex held here, so it must not wait for a thread that needs the
    // reader.
    _didProgress();
}

void PacketReader::idle(Lock& lock) {
    const bool refreshes = _followsLiveWindow && _info->isLive;
    lock.unlock();
    const auto delay = refreshes ? _demuxer->refresh() : std::nullopt;
    if (refreshes) {
        lock.lock();
        _window = _demuxer->seekableWindow();
        lock.unlock();
        _didProgress();
    }
    // Without a delay from `refresh`, only a notification ends the wait. The lock is taken again
    // because `run` checks its conditions under it.
    _wakeup.wait(delay.value_or(INFINITY));
    lock.lock();
}
