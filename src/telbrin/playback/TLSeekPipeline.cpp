/*
 * Runs player seeks one at a time on a serial queue, keeping only the newest request made
 * meanwhile. A request goes from `seek` to `issue`, and the player's completion returns through
 * `didComplete`, which issues the waiting seek, wraps a loop, or announces the end and goes idle.
 * `_requestsMade` and `_requestsTaken` let stale news be dropped on the main queue, while
 * `_seeksIssued` tells a current completion from an outdated one.
 */
#include "telbrin/playback/TLSeekPipeline.h"

#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNClock.h"
#include "telbrin/playback/TLPlaybackTimes.h"
#include "telbrin/utilities/TLLogging.h"

namespace {
constexpr double seekTimerInterval = 1.0 / 60;

std::shared_ptr<TLPlayerItem> currentItem(const TLSeekPipeline::Conditions& conditions) {
    const auto player = conditions.player.lock();
    return player ? player->currentItem() : nullptr;
}
} // namespace

void TLSeekPipeline::seek(const Seek& seek) {
    // Counted before the hop to the queue, so `report` can tell at once that a newer request is on
    // its way.
    ++_requestsMade;
    _queue.async(ifAlive([this, seek] {
        ++_requestsTaken;
        if (!_isSeeking)
            return issue(seek);
        // Overwrites any earlier one: with 3 s in flight, requests for 5 s and then 9 s lead to
        // one further seek, to 9 s.
        _waitingSeek = seek;
        setTarget(seek.time);
    }));
}

void TLSeekPipeline::cancel() {
    _queue.async(ifAlive([this] {
        _waitingSeek.reset();
        // Lets the next `seek` issue at once; its higher serial then makes `didComplete` ignore
        // the cancelled one's completion.
        _isSeeking = false;
        setTarget(KNTime::invalid());
        if (const auto item = currentItem(_conditions.load()))
            item->cancelPendingSeeks();
    }));
}

void TLSeekPipeline::setEmulating(bool emulating) {
    _queue.async(ifAlive([this, emulating] {
        if (!emulating)
            return _seekTimer.invalidate();
        // Reset even while the timer runs, so the next tick counts only the time since this call.
        _timeOfLastTick = PNClock::now();
        if (!_seekTimer.isValid())
            _seekTimer = PNTimer::every(seekTimerInterval, _queue, ifAlive([this] { tick(); }));
    }));
}

void TLSeekPipeline::pass(std::function<void(bool)> handler) {
    _queue.async(ifAlive(
        [this, handler = std::move(handler)] { PNQueue::main().async(std::bind_front(handler, _isSeeking.load())); }));
}

void TLSeekPipeline::issue(const Seek& seek, bool isWrapping) {
    _isSeeking = true;
    setTarget(seek.time);
    TLAuditedLogProem(this, "time: %f toleranceBefore: %f toleranceAfter: %f", seek.time.seconds(),
                      seek.toleranceBefore.seconds(), seek.toleranceAfter.seconds());

    // Hops back to the queue, so `didComplete` never runs inside `issue`, even when the failure
    // branch below calls this at once.
    auto completion = [queue = _queue, next = ifAlive([this, serial = ++_seeksIssued, isWrapping](bool finished) {
                                           didComplete(serial, isWrapping, finished);
                                       })](bool finished) {
        TLAuditedLog("Seek completed: %@", TLStringFromBOOL(finished));
        queue.async(std::bind_front(next, finished));
    };
    const auto player = _conditions.load().player.lock();
    if (player && seek.time.isNumeric())
        player->seekToTime(seek.time, seek.toleranceBefore, seek.toleranceAfter, completion);
    else
        completion(false);
}

void TLSeekPipeline::didComplete(std::uint64_t serial, bool wasWrapping, bool finished) {
    if (serial != _seeksIssued)
        return; // it was cancelled, and a newer seek has taken its place

    const Conditions conditions = _conditions.load();
    const auto item = currentItem(conditions);
    const KNTime start = playbackMinTimeForPlayerItem(item.get());
    const KNTime end = playbackMaxTimeForPlayerItemAndContentDuration(item.get(), conditions.contentDuration);
    // A seek that was cancelled went nowhere, so the playhead left where it was says nothing of an empty range.
    const bool isAtEnd =
        finished && item &&
        ((conditions.rate > 0 && item->currentTime() >= end) || (conditions.rate < 0 && item->currentTime() <= start));
    const auto waitingSeek = std::exchange(_waitingSeek, std::nullopt);

    if (!isAtEnd) {
        waitingSeek ? issue(*waitingSeek) : becomeIdle();
    } else if (conditions.isLooping && !wasWrapping) { // an empty range would otherwise wrap for ever
        // With a range of 0 to 10 s and rate 2, landing on 10 seeks to 0; if that too counts as
        // the end, `wasWrapping` leads to the last branch.
        issue({conditions.rate > 0 ? start : end}, true);
    } else {
        _seekTimer.invalidate();
        // Posted before `becomeIdle`, so the end is heard ahead of the cleared target and the idle
        // report.
        PNQueue::main().async(std::bind_front(_handlers.didReachEnd, conditions.rate));
        becomeIdle();
    }
}

void TLSeekPipeline::becomeIdle() {
    _isSeeking = false;
    setTarget(KNTime::invalid());
    report(_handlers.didBecomeIdle);
}

void TLSeekPipeline::setTarget(const KNTime& target) {
    _target = target;
    report(std::bind_front(_handlers.didChangeTarget, target));
}

void TLSeekPipeline::tick() {
    const double now = PNClock::now();
    // At rate 8 and 1/60 s since the last tick, the target moves about 0.13 s; measuring the time
    // makes up for late ticks.
    const double elapsed = now - std::exchange(_timeOfLastTick, now);
    const Conditions conditions = _conditions.load();
    const auto item = currentItem(conditions);
    const KNTime time = item ? item->currentTime() : KNTime::invalid();
    // Building on the latest target keeps the rate true however long a seek takes.
    const KNTime base = _isSeeking ? _target.load() : time;
    const KNTime target = base + KNTime::fromSeconds(elapsed * conditions.rate);
    PNQueue::main().async(std::bind_front(_handlers.didTick, time, target, conditions.rate));
}

void TLSeekPipeline::report(std::function<void()> handler) {
    // After one seek this captures 1; if a second is made before the block runs, `_requestsMade`
    // is 2 and the news is dropped.
    PNQueue::main().async(ifAlive([this, request = _requestsTaken, handler = std::move(handler)] {
        if (request == _requestsMade)
            handler();
    }));
}
