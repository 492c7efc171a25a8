/*
 * Stands between a player and the engine that plays one asset. Downward, it merges the player's
 * settings with its own and passes on seeks and steps; upward, it stores each state the engine
 * reports and publishes the differences as keys. The engine is started once, on the first
 * attachment to a player, and is kept through later ones. State and seeks have separate mutexes,
 * and at most one seek is pending: a newer one, a detachment, a failure or the item's destruction
 * completes it as failed.
 */
#include "platform/media/playback/TLPlayerItem.h"

#include "platform/media/assets/TLURLAsset.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/private/MediaEngine.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"

namespace {

/// Longer delays are a picture that came late, not the way to the screen. Smaller changes are not passed on.
constexpr double longestPresentationDelay = 0.03;
constexpr double presentationDelayStep = 0.0005;
/// The weight of each new measurement in the smoothed delay.
constexpr double presentationDelaySmoothing = 0.1;

/// Calls `visit` with each key that publishes a field of the state, in the order in which their observers hear of
/// a change: the status comes last, when all that follows from the others is in place.
template <class Visitor>
void forEachStateKey(Visitor visit) {
    using State = TLPlaybackState;
    // This list serves both the declaration of the keys and the search for changes, so a field
    // added here gets both. `startDate` isn't in it, so a change to that alone is stored without
    // telling observers.
    visit("duration", &State::duration);
    visit("presentationSize", &State::presentationSize);
    visit("tracks", &State::tracks);
    visit("hasVideo", &State::hasVideo);
    visit("hasEnabledVideo", &State::hasEnabledVideo);
    visit("hasEnabledAudio", &State::hasEnabledAudio);
    visit("canPlayFastForward", &State::canPlayFastForward);
    visit("canPlayFastReverse", &State::canPlayFastReverse);
    visit("canStepForward", &State::canStepForward);
    visit("canStepBackward", &State::canStepBackward);
    visit("liveUpdateInterval", &State::liveUpdateInterval);
    visit("seekableTimeRanges", &State::seekableTimeRanges);
    visit("seekableTimeRangesLastModifiedTime", &State::seekableTimeRangesLastModifiedTime);
    visit("loadedTimeRanges", &State::loadedTimeRanges);
    visit("playbackBufferEmpty", &State::isPlaybackBufferEmpty);
    visit("playbackLikelyToKeepUp", &State::isPlaybackLikelyToKeepUp);
    visit("stalled", &State::isStalled);
    visit("externalPlaybackActive", &State::isExternalPlaybackActive);
    visit("error", &State::error);
    visit("status", &State::status);
}

} // namespace

TLPlayerItem::TLPlayerItem(const PNURL& url) : TLPlayerItem(PNMake<TLURLAsset>(url)) {}

// The asset is copied rather than moved because the engine's argument needs it too. The check
// follows the delegated constructor, so by the time it throws the object counts as constructed and
// its destructor runs.
TLPlayerItem::TLPlayerItem(std::shared_ptr<TLAsset> asset) : TLPlayerItem(asset, std::make_shared<MediaEngine>(asset)) {
    if (!_asset)
        throw PNInvalidArgumentException("A player item needs an asset.");
}

TLPlayerItem::TLPlayerItem(std::shared_ptr<TLAsset> asset, std::shared_ptr<TLPlaybackEngine> engine)
    : _asset(std::move(asset)), _engine(std::move(engine)) {}

TLPlayerItem::~TLPlayerItem() {
    // Whoever waits for a seek hears that it failed, even when the item goes away first.
    cancelPendingSeeks();
}

void TLPlayerItem::declareKeys(PNKeys<Self>& keys) {
    forEachStateKey([&](std::string_view key, auto field) {
        keys.add(key, [field](const Self& item) { return item.read(field); });
    });
    keys.add("asset", &Self::asset);
    keys.add("forwardPlaybackEndTime", &Self::forwardPlaybackEndTime, &Self::setForwardPlaybackEndTime);
    keys.add("reversePlaybackEndTime", &Self::reversePlaybackEndTime, &Self::setReversePlaybackEndTime);
    keys.add("picture");
    keys.add("subtitle", &Self::subtitle);
}

void TLPlayerItem::attachToPlayer(TLPlayer* player) {
    _player = player;
    // Comes after `_player` is set, which it reads, and before the start, so that the engine
    // begins to load already knowing the rate and options. With no player it sends the defaults,
    // which stop playback.
    applySettings();
    if (!player)
        cancelPendingSeeks();
    else if (!std::exchange(_hasStarted, true))
        _engine->start(std::shared_ptr<Client>(shared_from_this(), static_cast<Client*>(this)), _timebase);
}

void TLPlayerItem::applySettings() {
    TLPlaybackSettings settings = _player ? _player->playbackSettings() : TLPlaybackSettings();
    settings.forwardEndTime = forwardPlaybackEndTime();
    settings.reverseEndTime = reversePlaybackEndTime();
    settings.audibleOption = _audible.option;
    settings.legibleOption = _legible.option;
    settings.followsLiveStreamWhilePaused = _followsLiveStreamWhilePaused;
    // This is the last value passed on, not the running average, so calls for other reasons don't
    // leak small changes of the delay.
    settings.presentationDelay = _announcedPresentationDelay;
    _engine->apply(settings);
}

std::optional<double> TLPlayerItem::currentDate() const {
    const auto startDate = read(&TLPlaybackState::startDate);
    return startDate ? std::optional(*startDate + currentTime().seconds()) : std::nullopt;
}

void TLPlayerItem::seekToTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter,
                              TLSeekCompletion completion) {
    const auto seek = std::make_shared<TLSeek>(time, toleranceBefore, toleranceAfter, std::move(completion));
    // Held until the engine has the seek, so that seeks from several threads reach it in the same
    // order in which they replace each other.
    std::lock_guard lock(_seekMutex);
    // Refused before the exchange below, so a bad time leaves an earlier seek pending.
    if (!time.isValid() || time.isIndefinite() || status() == TLPlayerItemStatus::Failed)
        return seek->complete(false);
    if (const auto former = std::exchange(_latestSeek, seek))
        former->complete(false);
    _engine->seek(seek);
}

void TLPlayerItem::cancelPendingSeeks() {
    std::lock_guard lock(_seekMutex);
    if (const auto seek = std::exchange(_latestSeek, nullptr))
        seek->complete(false);
}

void TLPlayerItem::stepByCount(std::int64_t count) {
    if (!PNAssertMainThread())
        return;
    // The sign of the count picks the direction whose permission is needed. A count of 0 does
    // nothing, and so doesn't pause either.
    if (count == 0 || !(count > 0 ? canStepForward() : canStepBackward()))
        return;
    // Pausing reaches the engine through `applySettings`, so it has been told rate 0 before it is
    // asked to step.
    if (const auto player = PNRetain(_player); player && player->rate() != 0)
        player->pause();
    _engine->step(count);
}

void TLPlayerItem::setForwardPlaybackEndTime(const KNTime& time) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("forwardPlaybackEndTime");
    _forwardPlaybackEndTime = time;
    applySettings();
}

KNTimeRange TLPlayerItem::playbackTimeRange() const {
    const KNTime start = reversePlaybackEndTime();
    // A valid end time set on the item wins over the duration. With neither set and a duration of
    // 60 seconds the range is 0 to 60; with an indefinite duration, as for a live stream, it has
    // no end.
    const KNTime end = forwardPlaybackEndTime().isValid() ? forwardPlaybackEndTime() : duration();
    return KNTimeRange::fromTimeToTime(start.isNumeric() ? start : KNTime::zero(),
                                       end.isNumeric() ? end : KNTime::positiveInfinity());
}

void TLPlayerItem::setReversePlaybackEndTime(const KNTime& time) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("reversePlaybackEndTime");
    _reversePlaybackEndTime = time;
    applySettings();
}

void TLPlayerItem::setCanUseNetworkResourcesForLiveStreamingWhilePaused(bool canUse) {
    if (!PNAssertMainThread())
        return;
    _followsLiveStreamWhilePaused = canUse;
    applySettings();
}

void TLPlayerItem::setVideoComposition(std::shared_ptr<TLVideoComposition> composition) {
    if (!PNAssertMainThread())
        return;
    _videoComposition = std::move(composition);
}

void TLPlayerItem::setAudioMix(std::shared_ptr<TLAudioMix> mix) {
    if (!PNAssertMainThread())
        return;
    _audioMix = std::move(mix);
}

void TLPlayerItem::engineDidChangeState(const TLPlaybackState& state) {
    // Observers and the player are called from here, and one of them may drop the last other
    // reference to the item.
    const auto self = PNRetain(this);
    const bool hasNewStatus = state.status != _state.status;
    std::vector<std::string_view> changedKeys;
    // The comparison must come before the state is stored, because each change has to be opened
    // while the old value is still in place.
    forEachStateKey([&](std::string_view key, auto field) {
        if (state.*field != _state.*field)
            changedKeys.push_back(key);
    });

    // Begun before the new status is published, so the selection is already under way when
    // observers learn that the item is ready.
    if (hasNewStatus && state.status == TLPlayerItemStatus::ReadyToPlay)
        startSelectingMedia();
    storeState(state, changedKeys);

    if (hasNewStatus && state.status == TLPlayerItemStatus::Failed) {
        // The failed status is already stored, so `seekToTime` refuses new seeks and none can slip
        // in behind this one.
        cancelPendingSeeks();
        if (const auto player = PNRetain(_player))
            player->itemDidFail();
    }
    // Fetched again, because the calls above may have led an observer to move the item away from
    // its player. The player's status depends on whether the item is ready and not stalled.
    if (const auto player = PNRetain(_player))
        player->updateTimeControlStatus();
}

void TLPlayerItem::storeState(const TLPlaybackState& state, std::span<const std::string_view> changedKeys) {
    if (changedKeys.empty()) {
        std::lock_guard lock(_mutex);
        _state = state;
        return;
    }
    // Each call opens the change of the last key and recurses for the rest, so the state is
    // written with all of them open. For duration and status, status opens first and closes last.
    // The innermost call releases the lock before any change closes, which lets observers read the
    // new state.
    auto change = changing(changedKeys.back());
    storeState(state, changedKeys.first(changedKeys.size() - 1));
}

void TLPlayerItem::engineDidJump() {
    PNNotificationCenter::defaultCenter().post(TLPlayerItemTimeJumpedNotification, this);
}

void TLPlayerItem::engineDidPlayToEnd() {
    // The player decides whether to pause and posts the notification, so an item without a player
    // announces no end.
    if (const auto player = PNRetain(_player))
        player->itemDidPlayToEnd();
}

void TLPlayerItem::engineDidShowPicture(std::shared_ptr<const TLPlaybackPicture> picture) {
    assign("picture", _picture, std::move(picture));
}

void TLPlayerItem::engineDidShowSubtitle(std::string text) {
    assignIfChanged("subtitle", _subtitle, std::move(text));
}

// The picture was handed over `presentationDelay` ahead of its time, so the time since it fell due adds to that.
void TLPlayerItem::pictureDidReachPixels(std::int64_t pictureTime) {
    // Only forward playback hands pictures over early, so there's nothing to measure while
    // standing or running backward.
    const double rate = _timebase->effectiveRate();
    if (rate <= 0)
        return;
    // Picture times are in microseconds, and dividing by the rate turns media time into real
    // seconds. At rate 1, a picture for 5,000,000 seen at 5.01 is 0.01 late; with 0.01 already
    // announced, the delay is 0.02.
    const double sinceDue = (currentTime().seconds() - static_cast<double>(pictureTime) / 1e6) / rate;
    const double delay = _announcedPresentationDelay + sinceDue;
    if (delay < 0 || delay > longestPresentationDelay)
        return;
    // Moves a tenth of the way to each measurement: from 0.010, a delay of 0.020 gives 0.011.
    _presentationDelay += (delay - _presentationDelay) * presentationDelaySmoothing;
    // Compared with the announced value rather than the previous average, so slow drift adds up
    // until it's worth telling the engine.
    if (std::abs(_presentationDelay - _announcedPresentationDelay) >= presentationDelayStep) {
        _announcedPresentationDelay = _presentationDelay;
        applySettings();
    }
}
