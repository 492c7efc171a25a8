/*
 * Holds what the user asks of playback and passes it to the current item, which adds its own part
 * and hands the whole to its engine. Setters that affect the engine store their value first and
 * then call `applySettings`, since the item reads everything back through `playbackSettings`. The
 * item reports back here when it ends, fails or changes state, and the player answers by pausing
 * or by working out its time control status again. That status depends on the rate and the item
 * together, so it's brought up to date after a change to either.
 */
#include "platform/media/playback/TLPlayer.h"

#include "platform/media/playback/private/PeriodicTimeObserver.h"
#include "platform/media/routing/TLOutputContext.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"

TLPlayer::TLPlayer(std::shared_ptr<TLPlayerItem> item) : _currentItem(std::move(item)) {}

TLPlayer::TLPlayer(const PNURL& url) : TLPlayer(PNMake<TLPlayerItem>(url)) {}

TLPlayer::~TLPlayer() {
    // Detaching gives the item's engine the default settings, with rate 0, and fails its pending
    // seek. An item that outlives the player would otherwise keep the last rate it was given.
    if (const auto item = currentItem())
        item->attachToPlayer(nullptr);
}

void TLPlayer::declareKeys(PNKeys<Self>& keys) {
    keys.add("currentItem", &Self::currentItem);
    keys.add("rate", &Self::rate, &Self::setRate);
    keys.add("timeControlStatus", &Self::timeControlStatus);
    keys.add("actionAtItemEnd", &Self::actionAtItemEnd, &Self::setActionAtItemEnd);
    keys.add("volume", &Self::volume, &Self::setVolume);
    keys.add("muted", &Self::isMuted, &Self::setMuted);
    keys.add("outputContext", &Self::outputContext, &Self::setOutputContext);
    keys.add("allowsExternalPlayback", &Self::allowsExternalPlayback, &Self::setAllowsExternalPlayback);
    // This key has no setter and is computed from the item and the permission, so its changes must
    // be derived from the keys it depends on.
    keys.add("externalPlaybackActive", &Self::isExternalPlaybackActive)
        .dependsOn("currentItem.externalPlaybackActive", "allowsExternalPlayback");
}

void TLPlayer::didConstruct() {
    Base::didConstruct();
    // `playbackSettings` asks for the context's device each time it's called, so applying the
    // settings again is enough to move the sound to the new device.
    _observations +=
        PNNotificationCenter::defaultCenter().observe(TLOutputContextOutputDeviceDidChangeNotification, nullptr,
                                                      ifAlive([this](const PNNotification&) { applySettings(); }));
    // The constructor only stored the item. It's taken out here so that the call sees a new item
    // instead of returning early because nothing changed, which would leave the item unattached.
    // The qualified name keeps an override in a subclass from running.
    TLPlayer::replaceCurrentItem(_currentItem.exchange(nullptr));
}

void TLPlayer::replaceCurrentItem(std::shared_ptr<TLPlayerItem> item) {
    if (!PNAssertMainThread())
        return;
    const auto former = currentItem();
    if (item == former)
        return;
    // Checked before anything changes, so a refused item leaves the former one attached and
    // playing. The player's own item has already returned above.
    if (item && item->_player)
        throw PNInvalidArgumentException("An item cannot be associated with more than one player.");

    {
        // The former item is let go before the new one is attached, both within one change of the
        // key. Attaching applies this player's settings, so the new item takes over the rate that
        // was already set.
        auto change = changing("currentItem");
        if (former)
            former->attachToPlayer(nullptr);
        _currentItem = item;
        if (item)
            item->attachToPlayer(this);
    }
    updateTimeControlStatus();
}

void TLPlayer::setRate(float rate) {
    if (!PNAssertMainThread())
        return;
    changeRate(rate, false);
}

void TLPlayer::playImmediatelyAtRate(float rate) {
    if (!PNAssertMainThread())
        return;
    changeRate(rate, true);
}

void TLPlayer::changeRate(float rate, bool playsImmediately) {
    {
        auto change = changing("rate");
        // A NaN or infinite rate counts as 0, which means paused.
        _rate = std::isfinite(rate) ? rate : 0;
        _playsImmediately = playsImmediately;
        applySettings();
    }
    updateTimeControlStatus();
}

void TLPlayer::updateTimeControlStatus() {
    using enum TLPlayerTimeControlStatus;
    const auto item = currentItem();
    const bool canPlay = item && item->status() == TLPlayerItemStatus::ReadyToPlay && !item->isStalled();
    // A rate of 0 is paused even without an item. At rate 1, an item that is still loading, has
    // failed or is stalled gives waiting, and so does having no item.
    const auto status = _rate == 0 ? Paused : canPlay ? Playing : WaitingToPlayAtSpecifiedRate;
    if (status != _timeControlStatus)
        assign("timeControlStatus", _timeControlStatus, status);
}

void TLPlayer::setActionAtItemEnd(TLPlayerActionAtItemEnd action) {
    if (!PNAssertMainThread())
        return;
    assign("actionAtItemEnd", _actionAtItemEnd, action);
}

void TLPlayer::itemDidPlayToEnd() {
    // Taken before the pause, because an observer of the rate may replace the item. The
    // notification must still name the one that ended.
    const auto item = currentItem();
    if (_actionAtItemEnd != TLPlayerActionAtItemEnd::None && !advancesAtItemEnd())
        pause();
    PNNotificationCenter::defaultCenter().post(TLPlayerItemDidPlayToEndTimeNotification, item.get());
}

KNTime TLPlayer::currentTime() const {
    const auto item = currentItem();
    return item ? item->currentTime() : KNTime::invalid();
}

void TLPlayer::seekToTime(const KNTime& time, const KNTime& toleranceBefore, const KNTime& toleranceAfter,
                          TLSeekCompletion completion) {
    if (const auto item = currentItem())
        item->seekToTime(time, toleranceBefore, toleranceAfter, std::move(completion));
    else
        TLSeek(time, toleranceBefore, toleranceAfter, std::move(completion)).complete(false);
}

PNObservation TLPlayer::addPeriodicTimeObserver(const KNTime& interval, const PNQueue& queue,
                                                std::function<void(const KNTime&)> handler) {
    if (!PNAssertMainThread())
        return {};
    auto observer = PNMake<PeriodicTimeObserver>(PNWeak(this), interval.seconds(), queue, std::move(handler));
    // The closure owns the observer and releases it when run. The observer itself holds the player
    // weakly, so an observation that is kept doesn't keep the player alive.
    return PNObservation([observer = std::move(observer)]() mutable { observer = nullptr; });
}

void TLPlayer::setVolume(float volume) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("volume");
    // Stored as given and limited only in `playbackSettings`: 1.5 reads back as 1.5 but is played
    // as 1.
    _volume = volume;
    applySettings();
}

void TLPlayer::setMuted(bool muted) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("muted");
    _isMuted = muted;
    applySettings();
}

void TLPlayer::setOutputContext(std::shared_ptr<TLOutputContext> context) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("outputContext");
    _outputContext = std::move(context);
    applySettings();
}

void TLPlayer::setAllowsExternalPlayback(bool allows) {
    if (!PNAssertMainThread())
        return;
    assign("allowsExternalPlayback", _allowsExternalPlayback, allows);
}

bool TLPlayer::isExternalPlaybackActive() const {
    const auto item = currentItem();
    return _allowsExternalPlayback && item && item->isExternalPlaybackActive();
}

void TLPlayer::setAppliesMediaSelectionCriteriaAutomatically(bool applies) {
    if (!PNAssertMainThread())
        return;
    _appliesMediaSelectionCriteria = applies;
    if (const auto item = currentItem())
        item->updateMediaSelection();
}

void TLPlayer::applySettings() {
    if (const auto item = currentItem())
        item->applySettings();
}

TLPlaybackSettings TLPlayer::playbackSettings() const {
    // The end times, the selected options and the presentation delay keep their defaults here, and
    // `TLPlayerItem::applySettings` fills them in. Muting sends volume 0 and leaves the stored
    // volume for later.
    return {.rate = _rate,
            .playsImmediately = _playsImmediately,
            .volume = _isMuted ? 0 : static_cast<float>(PNClamp(_volume, 0, 1)),
            .outputDevice = TLOutputContext::soundDeviceIdentifier(_outputContext.get())};
}
