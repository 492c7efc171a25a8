#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/playback/TLQueuePlayer.h"
#include "platform/runtime/PNScope.h"
#include "platform/runtime/PNUserDefaults.h"
#include "telbrin/playback/TLSeekPipeline.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>

namespace {
/// From this magnitude on, video is moved by seeks rather than played.
constexpr double slowestEmulatedRate = 2;
/// An item this close to its end has ended.
constexpr KNTime endSlack(1, 1200);
constexpr KNTime atMinMaxTimeInterval(100, 600);
} // namespace

void TLPlayerController::declareTransportKeys(PNKeys<Self>& keys) {
    keys.add("rate", &Self::rate, &Self::setRate);
    keys.add("playing", &Self::isPlaying, &Self::setPlaying).dependsOn("rate");
    keys.add("canPlay", &Self::canPlay).dependsOn("player.currentItem.status");
    keys.add("canPause", &Self::canPause).dependsOn("player.currentItem.status");
    keys.add("canTogglePlayback", &Self::canTogglePlayback).dependsOn("player.currentItem.status");
    keys.add("canPlayImmediately", &Self::canPlayImmediately);
    keys.add("timeControlStatus", &Self::timeControlStatus).dependsOn("player.timeControlStatus");
    keys.add("looping", &Self::isLooping, &Self::setLooping);
    keys.add("atMinTime", &Self::isAtMinTime);
    keys.add("atMaxTime", &Self::isAtMaxTime);
    keys.add("volume", &Self::volume, &Self::setVolume).dependsOn("player.volume");
    keys.add("muted", &Self::isMuted, &Self::setMuted).dependsOn("player.muted");

    keys.action("play:", &Self::play);
    keys.action("pause:", &Self::pause);
    keys.action("togglePlayback:", &Self::togglePlayback);
    keys.action("autoplay:", &Self::autoplay);
    keys.action("increaseVolume:", &Self::increaseVolume);
    keys.action("decreaseVolume:", &Self::decreaseVolume);
    keys.action("changeVolumeToMinimum:", &Self::changeVolumeToMinimum);
    keys.action("changeVolumeToMaximum:", &Self::changeVolumeToMaximum);
    keys.action("toggleMuted:", &Self::toggleMuted);
}

void TLPlayerController::startTransport() {
    _transport.isAutoplayEnabled =
        PNUserDefaults::standardUserDefaults().boolForKey(TLPlayerControllerAutoplayEnabledDefaultsKey);
    if (_player) {
        _observations += _player->addPeriodicTimeObserver(atMinMaxTimeInterval, PNQueue::main(),
                                                          ifAlive([this](const KNTime&) { updateAtMinMaxTime(); }));
    }
    // No time passes when an end moves away from a paused playhead.
    for (const char* endTime : {"forwardPlaybackEndTime", "reversePlaybackEndTime"}) {
        _observations += observe(endTime, [this] {
            if (hasContent())
                updateAtMinMaxTime();
        });
    }
    _observations += observe("player.timeControlStatus", PNObserve::Initial, [this] { timeControlStatusDidChange(); });
    _observations += observe("player.currentItem.loadedTimeRanges", [this] { retryPlayImmediatelyIfNeeded(); });
    _observations += observe("player.currentItem.playbackBufferEmpty", [this] { playbackBufferEmptyDidChange(); });
    if (_transport.isAutoplayEnabled)
        _observations += observe("player.currentItem.playbackLikelyToKeepUp", [this] { likelyToKeepUpDidChange(); });
    _observations += observe("player.rate", PNObserve::Initial, [this] { playerRateDidChange(); });
    _observations += observe("hasEnabledAudio", [this] { enabledTracksDidChange(); });
    _observations += observe("hasEnabledVideo", [this] { enabledTracksDidChange(); });
}

// From the controller to the player

void TLPlayerController::setRate(double rate) {
    if (!PNAssertMainThread())
        return;
    // A play on its way would set its own rate after this one, so it takes this one along instead: the player gets it
    // when the play arrives, after the rewind if there is one. A pause stops the play.
    if (_transport.pendingPlay && !std::isnan(rate)) {
        if (rate != 0) {
            auto change = changing("rate");
            _transport.shouldPlayWhenLikelyToKeepUp = false;
            _transport.pendingPlay->rate = rate;
            return;
        }
        _transport.pendingPlay.reset();
    }
    changeRate(rate);
}

void TLPlayerController::changeRate(double rate) {
    auto change = changing("rate");
    _transport.shouldPlayWhenLikelyToKeepUp = false;
    if (std::isnan(rate))
        return;
    // A scrub that nobody asked for must not undo what is asked for while it lasts.
    if (_seeking.automaticScrubEnd)
        _seeking.rateBeforeScrub = rate;
    if (rate == _transport.rate || !acceptsRate(rate))
        return;

    storeRate(static_cast<float>(rate));
    routeRate(std::abs(_transport.rate) >= slowestEmulatedRate && !playsEveryRateItself());
}

bool TLPlayerController::playsEveryRateItself() const {
    return isExternalPlaybackActive() || (hasEnabledAudio() && !hasEnabledVideo());
}

// A seek that was asked for moves the playhead before any rate reaches the player, so it is judged from there.
bool TLPlayerController::acceptsRate(double rate) const {
    if (rate == 0 || isLooping() || playsEveryRateItself())
        return true;
    const KNTime time = _seeking.requestedTime.value_or(itemTime());
    return rate > 0 ? time < playbackEnd() : time > playbackStart();
}

void TLPlayerController::storeRate(float rate) {
    _transport.rate = rate;
    updateSeekConditions();
}

// The player gets whatever the rate is once the seek queue has been passed, so the newest request wins. Only the newest
// pass gives it: an older one would hand it ahead of a seek asked for between the two, to a playhead that may stand at
// an end.
void TLPlayerController::routeRate(bool emulates) {
    _transport.isEmulating = emulates;
    _seeking.pipeline->setEmulating(emulates);
    _seeking.pipeline->pass(ifAlive([this, route = ++_transport.rateRoutes](bool) {
        if (route == _transport.rateRoutes)
            applyRateToPlayer();
    }));
}

void TLPlayerController::applyRateToPlayer() {
    const float rate = _transport.rate;
    if (!_player)
        return;
    if (_transport.isEmulating)
        return setPlayerRateUnnoticed(0);
    if (!_transport.shouldPlayImmediately)
        return setPlayerRateUnnoticed(rate);

    if (rate != 0 && !canPlayImmediately()) {
        setPlayerRateUnnoticed(rate);
        TLAuditedLog("Could not play immediately, setting a play immediately retry block.");
        _transport.playImmediatelyRetryRate = rate;
        return;
    }
    TLAuditedLog("Calling playImmediatelyAtRate: %f", rate);
    _transport.playImmediatelyRetryRate.reset();
    const PNScopedValue ignoring(_transport.ignoresPlayerRate, true);
    _player->playImmediatelyAtRate(rate);
}

void TLPlayerController::setPlayerRateUnnoticed(float rate) {
    const PNScopedValue ignoring(_transport.ignoresPlayerRate, true);
    if (_player)
        _player->setRate(rate);
}

bool TLPlayerController::canPlayImmediately() const {
    const auto item = currentItem();
    if (!item || item->isPlaybackBufferEmpty())
        return false;
    const KNTime time = item->currentTime();
    const bool can = std::ranges::any_of(item->loadedTimeRanges(), [&](const KNTimeRange& range) {
        return range.contains(time) && range.contains(time + KNTime::fromSeconds(1));
    });
    TLAuditedLog("Can play immediately: %d", can);
    return can;
}

void TLPlayerController::retryPlayImmediatelyIfNeeded() {
    if (!_transport.playImmediatelyRetryRate || !canPlayImmediately())
        return;
    TLAuditedLog("Retrying play immediately.");
    const PNScopedValue ignoring(_transport.ignoresPlayerRate, true);
    _player->playImmediatelyAtRate(*std::exchange(_transport.playImmediatelyRetryRate, std::nullopt));
}

void TLPlayerController::enabledTracksDidChange() {
    const bool emulates = hasEnabledVideo() && !isExternalPlaybackActive();
    if (std::abs(rate()) >= slowestEmulatedRate && emulates != _transport.isEmulating)
        routeRate(emulates);
}

// From the player to the controller

// Whoever else set the player's rate made the newest request, so it is taken at once: what the controller still has on
// its way then carries that rate to the player, rather than an older one.
void TLPlayerController::playerRateDidChange() {
    const float playerRate = _player ? _player->rate() : 0;
    _transport.playImmediatelyRetryRate.reset();
    TLAuditedLog("Rate changed to: %f", playerRate);
    // The player's rate that a scroll holds at 0 is set by the controller too, so any other change during the scroll
    // is somebody's request as well.
    if (_transport.ignoresPlayerRate)
        return;

    auto change = changing("rate");
    if (_transport.pendingPlay && playerRate != 0)
        _transport.pendingPlay->rate = playerRate;
    else
        _transport.pendingPlay.reset();
    if (_seeking.automaticScrubEnd)
        _seeking.rateBeforeScrub = playerRate;
    _transport.isEmulating = false;
    _seeking.pipeline->setEmulating(false);
    storeRate(playerRate);
}

TLPlayerTimeControlStatus TLPlayerController::timeControlStatus() const {
    return _player ? _player->timeControlStatus() : TLPlayerTimeControlStatus::Paused;
}

void TLPlayerController::timeControlStatusDidChange() {
    using enum TLPlayerTimeControlStatus;
    const TLPlayerTimeControlStatus status = timeControlStatus();
    TLAuditedLog("Time control status = %ld", status);
    if (status != Paused)
        _transport.shouldPlayImmediately = status == WaitingToPlayAtSpecifiedRate;
    if (status != WaitingToPlayAtSpecifiedRate)
        _transport.playImmediatelyRetryRate.reset();
}

// Play and pause

void TLPlayerController::setPlaying(bool playing) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLog("%@ playing: %d", this, playing);
    if (!playing)
        return setRate(0);
    auto change = changing("playing");
    const std::uint64_t play = ++_transport.playCount;
    _transport.pendingPlay = Transport::PendingPlay{.number = play, .seeksBefore = _seeking.seeksAskedFor};
    _seeking.pipeline->pass(ifAlive([this, play](bool isSeeking) { startPlaying(isSeeking, play); }));
}

// The rewind joins the seeks, so that one asked for after it takes its place, and the rate reaches the player behind
// it.
void TLPlayerController::startPlaying(bool isSeeking, std::uint64_t play) {
    if (!_transport.pendingPlay || _transport.pendingPlay->number != play)
        return; // paused, or played again, since
    const Transport::PendingPlay pending = *std::exchange(_transport.pendingPlay, std::nullopt);
    if (!_player)
        return;
    // A seek asked for since the play is newer, and it decides where the play goes on from. Backward, the end is where
    // a play can begin.
    const bool mayRewind = pending.rate > 0 && pending.seeksBefore == _seeking.seeksAskedFor;
    const bool hasEnded = mayRewind && !isSeeking && !hasFurtherItems() && itemTime() >= playbackEnd() - endSlack;
    const bool isBeforeLiveStart = mayRewind && hasLiveStreamingContent() && itemTime() < playbackStart();
    if (hasEnded || isBeforeLiveStart)
        throttledSeekToTime(playbackStart(), KNTime::zero(), KNTime::zero());
    changeRate(pending.rate);
}

void TLPlayerController::autoplay() {
    if (!PNAssertMainThread())
        return;
    if (isPlaying())
        return;
    const auto item = currentItem();
    if (_transport.isAutoplayEnabled && !(item && item->isPlaybackLikelyToKeepUp()))
        _transport.shouldPlayWhenLikelyToKeepUp = true;
    else
        setPlaying(true);
}

void TLPlayerController::likelyToKeepUpDidChange() {
    const auto item = currentItem();
    const bool isLikely = item && item->isPlaybackLikelyToKeepUp();
    TLAuditedLog("Playback likely to keep up changed to: %@", TLStringFromBOOL(isLikely));
    if (isLikely && _transport.shouldPlayWhenLikelyToKeepUp)
        setPlaying(true);
}

void TLPlayerController::playbackBufferEmptyDidChange() {
    const auto item = currentItem();
    const bool isEmpty = item && item->isPlaybackBufferEmpty();
    TLAuditedLog("isPlaybackBufferEmpty: %d", isEmpty);
    if (_transport.isAutoplayEnabled && isEmpty && canPlay() && rate() > 0)
        _transport.shouldPlayWhenLikelyToKeepUp = true;
    retryPlayImmediatelyIfNeeded();
}

// The ends of the item

bool TLPlayerController::hasFurtherItems() const {
    const auto* queuePlayer = dynamic_cast<const TLQueuePlayer*>(_player.get());
    TLAuditedLogProem(this, "queuePlayer: %d", queuePlayer != nullptr);
    return queuePlayer && queuePlayer->items().size() > 1;
}

void TLPlayerController::itemDidPlayToEnd() {
    _transport.shouldPlayWhenLikelyToKeepUp = false;
    if (isLooping())
        _player->rate() >= 0 ? seekToBeginning() : seekToEnd();
    if (!hasFurtherItems())
        post(TLPlayerControllerPlaybackDidEndNotification);
}

void TLPlayerController::setLooping(bool looping) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("looping");
    if (looping == _transport.isLooping)
        return;
    _transport.isLooping = looping;
    if (_player && looping) {
        _transport.savedActionAtItemEnd = _player->actionAtItemEnd();
        _player->setActionAtItemEnd(TLPlayerActionAtItemEnd::None);
    } else if (_player) {
        _player->setActionAtItemEnd(_transport.savedActionAtItemEnd);
    }
    updateSeekConditions();
    updateAtMinMaxTime();
}

void TLPlayerController::updateAtMinMaxTime() {
    PNQueue::main().async(ifAlive([this] {
        const KNTime time = itemTime();
        assignIfChanged("atMaxTime", _transport.isAtMaxTime, !isLooping() && time >= playbackEnd());
        assignIfChanged("atMinTime", _transport.isAtMinTime, !isLooping() && time <= playbackStart());
    }));
}

// Volume

double TLPlayerController::volume() const {
    return _player ? _player->volume() : 0;
}

void TLPlayerController::setVolume(double volume) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLog("%@ volume: %f", this, volume);
    if (_player)
        _player->setVolume(static_cast<float>(volume));
}

bool TLPlayerController::isMuted() const {
    return _player && _player->isMuted();
}

void TLPlayerController::setMuted(bool muted) {
    if (!PNAssertMainThread())
        return;
    if (_player)
        _player->setMuted(muted);
}
