/*
 * Keeps a store of decoded pictures filled around a playhead, on a thread of its own. Callers set
 * an aim under the mutex; `run` then trims the store and plans a pass, which `decode` carries out
 * in small steps: cue the reader at a key frame, feed packets, accept pictures. A forward pass
 * appends pictures as they come, while a backward one collects a batch and prepends it whole. With
 * nothing planned, a lookback may decode packets again with a second decoder. The mutex is
 * released while decoding, so the aim and the pass can change in between.
 */
#include "platform/media/playback/private/VideoPipeline.h"

#include "platform/media/private/WaitLimits.h"

#include <utility>

namespace {

using Heading = VideoPipeline::Heading;

constexpr std::size_t picturesAheadOfPlayback = 3;
/// Heading backward, a pass starts when less than this is in store.
constexpr Microseconds backwardReserve = 550'000;
/// What it collects. The first pass, which a step is waiting for, takes only the reserve.
constexpr Microseconds backwardStretch = oneSecond;
/// While stepping, what is kept on the side that the playhead comes from.
constexpr std::size_t picturesPassed = 8;
constexpr std::size_t bytesPassed = PictureStore::mostBytes / 4;
/// Kept while playing, so that the first steps back are immediate and a backward pass gets a head start. Two pictures
/// of 1080p.
constexpr std::size_t bytesBehindPlayback = 7 << 20;

} // namespace

VideoPipeline::VideoPipeline(PacketReader& reader, std::function<void()> didProgress)
    : _reader(reader), _didProgress(std::move(didProgress)), _thread([this] { run(); }) {}

VideoPipeline::~VideoPipeline() {
    {
        Lock lock(_mutex);
        _isStopping = true;
    }
    // The mutex is free again by now, because the thread needs it to see the flag and leave its
    // loop. The join then waits for the step in progress.
    _wakeup.notify();
    _thread.join();
}

void VideoPipeline::aim(const Aim& aim) {
    Lock lock(_mutex);
    const auto former = std::exchange(_aim, aim);
    // An equal count of later pictures means that the playhead is still on the same picture, so
    // there is nothing new to plan. With no later picture the count can't tell, and the thread is
    // woken.
    const bool staysOnPicture = former && former->heading == aim.heading && _store.startsBy(aim.time) &&
                                _store.countAfter(aim.time) > 0 &&
                                _store.countAfter(aim.time) == _store.countAfter(former->time);
    if (former != aim && !staysOnPicture)
        _wakeup.notify();
}

void VideoPipeline::selectStreams(const PacketReader::Streams& streams, Microseconds time) {
    Lock lock(_mutex);
    _reader.select(streams, time);
    // Without a pass, `plan` begins a new one at the playhead. Where the media can't seek, a
    // running pass is kept as long as there is video.
    if (_reader.progress().info->isSeekable || !streams.video)
        _pass.reset();
    if (!streams.video) {
        _aim.reset();
        _store.clear();
    }
    _wakeup.notify();
}

void VideoPipeline::readerDidProgress() {
    if (_isWaitingForReader)
        _wakeup.notify();
}

Microseconds VideoPipeline::playhead() const {
    Lock lock(_mutex);
    // An aim must have been set; the lookups below and `isPrimed` need one as well.
    return _aim->time;
}

PictureStore::Lookup VideoPipeline::currentPicture() const {
    Lock lock(_mutex);
    return _store.pictureAt(_aim->time);
}

PictureStore::Lookup VideoPipeline::neighbour(int direction) const {
    Lock lock(_mutex);
    return _store.neighbourOf(_aim->time, direction);
}

bool VideoPipeline::isUndecodable() const {
    Lock lock(_mutex);
    return _isUndecodable;
}

bool VideoPipeline::isPrimed() const {
    Lock lock(_mutex);
    if (_aim->heading == Heading::Backward)
        return _store.neighbourOf(_aim->time, -1).isFinal;
    // Playing on needs more than the next picture: the forward pass must have reached the end of
    // the store, and the reader must hold the playhead. After stepping, `_hasGrown` stays set
    // until `planForward` has started afresh for playback.
    return isPassing(Pass::Direction::Forward) && _pass->hasCaughtUp && !_hasGrown && _reader.holds(_aim->time) &&
           _store.neighbourOf(_aim->time, 1).isFinal;
}

void VideoPipeline::run() {
    Lock lock(_mutex);
    while (!_isStopping) {
        // Set before the reader is asked, so that a packet which comes just afterwards wakes this thread.
        _isWaitingForReader = true;
        if (_lookback && (!_aim || !isLookbackWanted()))
            endLookback(lock);
        const bool hasWork = _aim && plan();
        if (hasWork && decode(lock))
            continue;
        // It waits for whatever an aim needs.
        if (!hasWork && _aim && lookBack(lock))
            continue;
        // With work planned, `decode` came to a halt for want of packets, so progress of the
        // reader should wake the thread. Without work, a new aim or selection has to.
        _isWaitingForReader = hasWork;
        lock.unlock();
        _wakeup.wait();
        lock.lock();
    }
}

void VideoPipeline::trimStore() {
    if (!_store.startsBy(_aim->time))
        return;
    if (_aim->heading == Heading::Backward) {
        // A forward pass appends to the end of the store. Once pictures are dropped there, its
        // next one would leave a gap, so the pass is given up.
        if (_store.keepAfter(_aim->time, picturesPassed, bytesPassed) && isPassing(Pass::Direction::Forward))
            _pass.reset();
        _store.keepBefore(_aim->time, SIZE_MAX, PictureStore::mostBytes - bytesPassed);
    } else if (_aim->heading == Heading::SteppingForward) {
        _store.keepBefore(_aim->time, 4 * picturesPassed, PictureStore::mostBytes - bytesPassed);
    } else if (_aim->heading != Heading::StillAfterPlaying) {
        _store.keepBefore(_aim->time, picturesPassed, bytesBehindPlayback);
    }
}

bool VideoPipeline::plan() {
    if (isPassing(Pass::Direction::Backward)) {
        // The pass goes on while the playhead is no earlier than what it collects, and is either
        // before the store or on a picture known to be final. Otherwise its collected pictures are
        // discarded with it.
        const bool isStillWanted = _aim->heading == Heading::Backward && _aim->time >= _pass->collectsFrom &&
                                   (!_store.startsBy(_aim->time) || _store.pictureAt(_aim->time).isFinal);
        if (isStillWanted)
            return true;
        _pass.reset();
    }
    trimStore();
    _hasGrown = _hasGrown || _aim->heading == Heading::SteppingForward;
    // Forward comes first, because the picture at the playhead matters more than those before it.
    return planForward() || planBackward();
}

bool VideoPipeline::planForward() {
    const Microseconds time = _aim->time;
    const bool isPlaying = _aim->heading == Heading::Playing;
    const auto restart = [&] {
        beginPass(Pass::Direction::Forward, time);
        return true;
    };

    // An empty store is no reason to restart when the current pass began at or before the
    // playhead: its first picture is still to come. Restarting each time would keep it from ever
    // arriving.
    const bool isOnItsWay = _store.isEmpty() && _pass && time >= _pass->anchor;
    if (!_store.startsBy(time) && !isOnItsWay) {
        _store.clear();
        return restart();
    }
    if (isPlaying) {
        _hasGoneBackward = false;
        _hasLookedBack = false;
    }
    // With the pass gone, `canGoOn` is false below, and a fresh pass starts at the playhead with
    // the new decoder.
    if (isPlaying && std::exchange(_hasGrown, false)) {
        _store.keepAfter(time, picturesAheadOfPlayback, bytesPassed);
        _decoder = Decoder();
        _pass.reset();
    }

    const bool isBeyondStore = !_store.pictureAt(time).isFinal;
    // The comparison counts as 1 or 0: stepping forward wants one picture ahead, the other
    // headings besides playing want none.
    const std::size_t wantedAhead = isPlaying ? picturesAheadOfPlayback : _aim->heading == Heading::SteppingForward;
    const bool wantsMore = isBeyondStore || (_store.countAfter(time) < wantedAhead && !_store.hasLastOfMedia());
    if (!wantsMore && !isPlaying)
        return false;

    // A pass that has yet to start must suit an aim that has come since.
    const bool startsTooLate = _pass && !_pass->isCued && _pass->latestStart > std::max(time, _aim->latest);
    // When stepping within the store, the pass can simply continue from its end. When playing, or
    // beyond the store, the reader must also hold the playhead.
    const bool canGoOn = _pass && !startsTooLate && ((!isBeyondStore && !isPlaying) || _reader.holds(time));
    if (!canGoOn || (isBeyondStore && _pass->isCued && _reader.hasShortcutTo(time)))
        return restart();
    // A stream that had nothing for a long while counted as ended.
    if (_decoder.isDrained() && _pass->isCued && _reader.hasShortcutTo(time))
        return restart();
    // While playing, a pass that hasn't caught up is decoded on even if enough is in store, so
    // that the decoder is in position when the next picture is wanted.
    return wantsMore || !_pass->hasCaughtUp;
}

bool VideoPipeline::wantsEarlierPictures() const {
    if (_aim->heading != Heading::Backward || _store.isEmpty() || _store.hasFirstOfMedia())
        return false;
    // One earlier picture is always wanted. More are wanted only while the reserve is short and
    // the store is below two thirds of its limit, which leaves room for the batch.
    return _store.countBefore(_aim->time) == 0 ||
           (_store.firstTime() > _aim->time - backwardReserve && _store.byteCount() < PictureStore::mostBytes * 2 / 3);
}

bool VideoPipeline::planBackward() {
    // A lookback is on its way to the same pictures.
    if (_lookback || !wantsEarlierPictures())
        return false;
    const Microseconds anchor = _store.firstTime() - 2 * frameTimeSlack;
    // Nothing can be read from before the window, so an empty batch is prepended instead of
    // starting a pass.
    if (anchor < _reader.progress().seekableWindow.start) {
        _store.prepend({});
        _didProgress();
        return false;
    }
    beginPass(Pass::Direction::Backward, anchor);
    _hasGrown = true;
    const bool isFirst = !std::exchange(_hasGoneBackward, true);
    // With the playhead at 10 s and the anchor at 9.9 s, the first pass collects from 9.35 s and a
    // later one from 8.9 s.
    _pass->collectsFrom = std::min(anchor, _aim->time) - (isFirst ? backwardReserve : backwardStretch);
    return true;
}

void VideoPipeline::beginPass(Pass::Direction direction, Microseconds anchor) {
    const Microseconds latestStart = direction == Pass::Direction::Forward ? std::max(anchor, _aim->latest) : anchor;
    _pass = Pass{.direction = direction, .anchor = anchor, .latestStart = latestStart};
    // The new pass may start elsewhere, and the distance from the old place must not count as
    // video without pictures.
    _picturelessStretch.reset();
    _reader.load(latestStart);
}

bool VideoPipeline::decode(Lock& lock) {
    if (!_pass->isCued)
        return cue();

    lock.unlock();
    FrameHandle frame = _decoder.receive();
    lock.lock();
    // `selectStreams` may have reset the pass while the mutex was released. The frame is then
    // dropped, and `run` plans anew.
    if (!_pass)
        return true;

    if (frame) {
        _hasDecoded = true;
        auto picture = std::make_shared<const TLPlaybackPicture>(std::move(frame), _decoder.stream());
        isPassing(Pass::Direction::Forward) ? acceptForward(std::move(picture)) : acceptBackward(std::move(picture));
    } else if (_decoder.isDrained()) {
        endPass();
    } else {
        return feedDecoder();
    }
    return true;
}

bool VideoPipeline::cue() {
    // Read before the key frame is asked for. The other way round, the reader could deliver it and
    // finish in between, and the pass would take it for missing.
    const bool isExhausted = _reader.progress().isExhausted;
    const auto keyFrameTime = _reader.cueVideo(_pass->latestStart);
    if (!keyFrameTime && !isExhausted)
        return false;

    _pass->isCued = true;
    _decoder.flush();
    // One look for a later key frame is enough: a pass that has to begin again goes by the playhead.
    const Microseconds latest = std::exchange(_aim->latest, -endOfTime);
    if (isPassing(Pass::Direction::Backward) || !keyFrameTime)
        return true;

    // What lies between the store's end and this key frame won't be decoded, and the store must
    // not have a gap.
    if (!_store.isEmpty() && *keyFrameTime > _store.lastTime())
        _store.clear();
    if (_store.isEmpty())
        _store.setHasLastOfMedia(false);
    // With the playhead at 10 s, a key frame at 9 s will do if `earliest` is 8 s, and one at 11 s
    // if `latest` is 12 s. The playhead then moves to it, which saves decoding up to the exact
    // time.
    const bool willDo = *keyFrameTime < _aim->time ? *keyFrameTime >= _aim->earliest : *keyFrameTime <= latest;
    if (willDo && !_store.pictureAt(_aim->time).isFinal) {
        _aim->time = _pass->anchor = *keyFrameTime;
        if (!_store.startsBy(_aim->time))
            _store.clear();
        _didProgress();
    }
    return true;
}

bool VideoPipeline::feedDecoder() {
    const bool isExhausted = _reader.progress().isExhausted;
    if (auto packet = _reader.take(AVMEDIA_TYPE_VIDEO)) {
        // Comes before the packet is sent, so that the skipping already applies to it.
        hurry();
        notePicturelessStretch(*packet);
        _decoder.send(std::move(*packet));
        return true;
    }
    // Finishing makes the decoder give out the pictures it still holds; true lets the next step
    // receive them. Otherwise the thread sleeps until the reader has more.
    if (isExhausted)
        _decoder.finish();
    return isExhausted;
}

/// Lets the decoder skip what would be thrown away.
void VideoPipeline::hurry() {
    Microseconds neededFrom = _aim->heading == Heading::Backward ? _aim->time - backwardReserve : _aim->time;
    if (isPassing(Pass::Direction::Backward))
        neededFrom = _pass->collectsFrom;
    else if (!_store.isEmpty() && _store.lastTime() >= neededFrom)
        neededFrom = _pass->hasCaughtUp ? -endOfTime : _store.lastTime();

    const Microseconds until =
        neededFrom == -endOfTime ? neededFrom : _reader.pictureTime(neededFrom).value_or(-endOfTime);
    _decoder.hurryTo(until);
    // Pictures up to this time may have been skipped. It only grows, because a later, lower target
    // doesn't bring them back.
    _pass->gapUntil = std::max(_pass->gapUntil, until);
}

void VideoPipeline::acceptForward(SharedPicture picture) {
    const bool isNew = _store.isEmpty() || picture->time() > _store.lastTime();
    // After a restart at an earlier key frame, pictures that the store already has come again. The
    // one equal to its last marks the pass as caught up without being added twice.
    if (!isNew && picture->time() < _store.lastTime())
        return;
    const bool isFirstOfPass = !std::exchange(_pass->hasCaughtUp, true);
    if (isNew) {
        const Microseconds neededFrom = isFirstOfPass ? _pass->anchor : picture->time();
        // Pictures just before this one may have been skipped, so it can't be joined to what is in
        // store.
        if (picture->time() <= _pass->gapUntil)
            _store.clear();
        _store.setHasLastOfMedia(false);
        _store.append(std::move(picture), neededFrom);
    }
    _didProgress();
}

void VideoPipeline::acceptBackward(SharedPicture picture) {
    // The batch now reaches the store without a gap, and `endPass` prepends it.
    if (picture->time() >= _store.firstTime())
        return endPass();

    collectEarlier(_pass->collected, _pass->gapUntil, std::move(picture));
}

void VideoPipeline::collectEarlier(std::deque<SharedPicture>& collected, Microseconds gapUntil,
                                   SharedPicture picture) const {
    // A batch must be unbroken and ascending. A picture from the skipped range, or one that isn't
    // later than the last, starts it over.
    if (picture->time() <= gapUntil || (!collected.empty() && picture->time() <= collected.back()->time()))
        collected.clear();
    const std::size_t room = PictureStore::mostBytes - std::min(_store.byteCount(), PictureStore::mostBytes);
    // The earliest go first, being furthest from the store. The estimate takes the pictures to be
    // of one size: with room for 30 MB and 3 MB each, ten are kept. The new picture is added even
    // where there is no room, so a pass gains something.
    while (!collected.empty() && (collected.size() + 1) * picture->byteCount() > room)
        collected.pop_front();
    collected.push_back(std::move(picture));
}

void VideoPipeline::notePicturelessStretch(const Packet& packet) {
    const Microseconds time = packet.decodeTime();
    if (_hasDecoded || time == AV_NOPTS_VALUE)
        return;
    if (!_picturelessStretch)
        _picturelessStretch.emplace(time, time);
    auto& [first, last] = *_picturelessStretch;
    last = std::max(last, time);
    // A break in the times has no video to give a picture, however long it is.
    Microseconds length = last - first;
    // Only the overlap counts: for packets from 0 to 12 s and a break from 5 to 11 s, 6 s remain.
    // Without an overlap the difference is negative and becomes 0.
    for (const auto& [from, to] : _reader.progress().breaks)
        length -= std::max<Microseconds>(std::min(to, last) - std::max(from, first), 0);
    if (length > WaitLimits::picturelessVideo && !std::exchange(_isUndecodable, true))
        _didProgress();
}

void VideoPipeline::endPass() {
    // All that there is went through the decoder without a picture, if there was anything.
    if (!_hasDecoded && _reader.progress().end)
        _isUndecodable = true;
    if (isPassing(Pass::Direction::Backward)) {
        _store.prepend(std::move(_pass->collected));
        _pass.reset();
    } else {
        // The forward pass stays, so that it can go on if the stream turns out to have more.
        _store.setHasLastOfMedia(true);
        _pass->hasCaughtUp = true;
    }
    _didProgress();
}

// Does one step at a time, receiving a picture or sending a packet, and returns true so that `run`
// plans again in between. Work for the aim thus goes first.
bool VideoPipeline::lookBack(Lock& lock) {
    if (!_lookback)
        return beginLookback();
    if (!isLookbackWanted()) {
        endLookback(lock);
        return true;
    }

    // Stays valid while the mutex is released, because the lookback is created and ended on this
    // thread alone.
    Lookback& lookback = *_lookback;
    lock.unlock();
    SharedPicture picture;
    if (FrameHandle frame = lookback.decoder.receive()) {
        picture = std::make_shared<const TLPlaybackPicture>(std::move(frame), lookback.decoder.stream());
    } else if (lookback.packets.empty()) {
        lookback.decoder.finish();
    } else {
        lookback.decoder.send(std::move(lookback.packets.front()));
        lookback.packets.pop_front();
    }
    lock.lock();

    const bool isOver =
        picture ? isLookbackWanted() && acceptLookback(std::move(picture)) : lookback.decoder.isDrained();
    // Without a picture as late as the store's first one, what it has found does not join the store.
    if (isOver)
        endLookback(lock);
    return true;
}

bool VideoPipeline::beginLookback() {
    // The flag is set by the first try after playing, even if that finds nothing to do, and
    // `planForward` clears it when playing resumes. Other headings return before it is touched.
    if (_aim->heading != Heading::StillAfterPlaying || std::exchange(_hasLookedBack, true))
        return false;
    if (!_store.startsBy(_aim->time) || _store.hasFirstOfMedia() || _store.firstTime() <= _aim->time - backwardReserve)
        return false;
    const Microseconds anchor = _store.firstTime() - 2 * frameTimeSlack;
    auto packets = _reader.takenVideo(anchor);
    if (packets.empty())
        return false;

    const Microseconds gapUntil =
        _reader.pictureTime(std::min(anchor, _aim->time) - backwardReserve).value_or(-endOfTime);
    _lookback = Lookback{
        .decoder = Decoder(), .packets = std::move(packets), .until = _store.firstTime(), .gapUntil = gapUntil};
    _lookback->decoder.hurryTo(gapUntil);
    return true;
}

bool VideoPipeline::isLookbackWanted() const {
    const bool hasStopped = _aim->heading == Heading::StillAfterPlaying || _aim->heading == Heading::Backward;
    // If the store begins elsewhere by now, the collected pictures would no longer meet its first
    // one.
    return hasStopped && _store.startsBy(_aim->time) && _store.firstTime() == _lookback->until;
}

bool VideoPipeline::acceptLookback(SharedPicture picture) {
    auto& collected = _lookback->collected;
    // The store's own first picture has come round again, so the batch is complete up to it.
    if (picture->time() >= _lookback->until) {
        if (!collected.empty()) {
            _store.prepend(std::exchange(collected, {}));
            // The next backward pass starts while steps are still taken from these.
            _hasGoneBackward = true;
            _didProgress();
        }
        return true;
    }

    collectEarlier(collected, _lookback->gapUntil, std::move(picture));
    return false;
}

void VideoPipeline::endLookback(Lock& lock) {
    std::optional<Lookback> ended;
    // Taken out under the mutex but destroyed after its release, so that freeing a decoder and its
    // packets doesn't hold up the callers.
    ended.swap(_lookback);
    lock.unlock();
    ended.reset();
    lock.lock();
}
