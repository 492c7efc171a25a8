/*
 * Sets the controller up, tears it down and moves it from one player item to the next.
 * Construction stores the player, then `didConstruct` starts the sections and their observers.
 * From then on a change of player or item leads to `currentItemDidChange`, which clears what the
 * former item left behind and starts loading for the new one. Item notifications take a second
 * route and are matched against the current item on arrival.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "telbrin/utilities/TLLogging.h"

void TLPlayerController::declareKeys(PNKeys<Self>& keys) {
    keys.add("player", &Self::player, &Self::setPlayer);
    declareContentKeys(keys);
    declareOutputKeys(keys);
    declareTransportKeys(keys);
    declareSleepKeys(keys);
    declareSeekingKeys(keys);
    declareScanningKeys(keys);
    declareTimingKeys(keys);
    declareMediaSelectionKeys(keys);
    declareChapterKeys(keys);
    declareAssetKeys(keys);
    declareStripKeys(keys);
}

TLPlayerController::TLPlayerController(std::shared_ptr<TLPlayer> player) : _player(std::move(player)) {
    TLAuditedLogProem(this);
}

// Observers run in the order they register, so what belongs to a former item is reset before the rest looks at the
// new one.
void TLPlayerController::didConstruct() {
    Base::didConstruct();
    makeSeekPipeline();
    startMediaSelection();
    observeCurrentItem();
    startTiming();
    startTransport();
    startHoldingOffSleep();
    startOutputContext();
}

TLPlayerController::~TLPlayerController() {
    // Goes first, so that no observer can take a hold again after it is released below.
    _observations.clear();
    holdSystemSleep(false);
    holdDisplaySleep(false);
    holdAutomaticTermination(false);
    TLAuditedLogProem(this);
}

void TLPlayerController::setPlayer(std::shared_ptr<TLPlayer> player) {
    if (!PNAssertMainThread())
        return;
    // Lives until the function returns, so the seek conditions are updated before the change ends.
    auto change = changing("player");
    _player = std::move(player);
    updateSeekConditions();
}

std::shared_ptr<TLPlayerItem> TLPlayerController::currentItem() const {
    return _player ? _player->currentItem() : nullptr;
}

std::shared_ptr<TLAsset> TLPlayerController::currentAsset() const {
    const auto item = currentItem();
    return item ? item->asset() : nullptr;
}

void TLPlayerController::observeCurrentItem() {
    const auto observeItemNotification = [this](std::string_view name, std::function<void()> handler) {
        _observations += PNNotificationCenter::defaultCenter().observeOnMainThread(
            name, nullptr, ifAlive([this, handler](const PNNotification& notification) {
                // The observer is registered for every sender, so it outlasts a change of item.
                // The null check keeps a notification without a sender from matching an absent
                // item.
                if (notification.object && notification.object == currentItem())
                    handler();
            }));
    };
    observeItemNotification(TLPlayerItemTimeJumpedNotification,
                            [this] { post(TLPlayerControllerCurrentTimeJumpedNotification); });
    observeItemNotification(TLPlayerItemDidPlayToEndTimeNotification, [this] { itemDidPlayToEnd(); });
    // The path begins at the `player` key, so replacing the player gets here too. `Initial`
    // handles the first item like later ones.
    _observations += observe("player.currentItem", PNObserve::Initial, [this] { currentItemDidChange(); });
}

void TLPlayerController::currentItemDidChange() {
    const TLLogActivity activity("PlayerItemDidChange");
    updateTiming();
    assign("rateBeforeScrubBegan", _seeking.rateBeforeScrub, PNNaN);
    // Otherwise further frame steps would add to a lookup begun on the former item.
    _seeking.sampleStep.reset();
    resetAssetValues();
    // The new lists are built in the background, so the old options must not stay on offer
    // meanwhile.
    setAudioMediaSelectionOptions({});
    setLegibleMediaSelectionOptions({});

    if (const auto item = currentItem()) {
        TLAuditedLog("New playerItem: %@", TLObjectDesc(item));
        _times.isLiveEventPossible = true;
        updateAtMinMaxTime();
        loadAssetValues(item->asset());
    }
    reloadOptions();
}

void TLPlayerController::post(std::string_view notification, PNDictionary userInfo) {
    PNNotificationCenter::defaultCenter().post(notification, this, std::move(userInfo));
}
