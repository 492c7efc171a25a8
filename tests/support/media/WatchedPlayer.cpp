/*
 * Plays an asset in a player with a layer and turns its asynchronous outcomes into blocking calls.
 * Each wait polls a condition through `waitUntil`, so callbacks and notifications can arrive
 * meanwhile. Ready and end-of-play waits report through their result, while seeking, stepping and
 * selecting record a test failure themselves.
 */
#include "support/media/WatchedPlayer.h"

#include "platform/graphics/DWImage.h"
#include "platform/layers/LMCompositor.h"
#include "platform/media/assets/TLURLAsset.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "support/runtime/TestClock.h"

#include <gtest/gtest.h>

WatchedPlayer::WatchedPlayer(std::shared_ptr<TLAsset> asset)
    : item(PNMake<TLPlayerItem>(std::move(asset))), player(PNMake<TLPlayer>(item)),
      layer(PNMake<TLPlayerLayer>(player)) {
    layer->setFrame({0, 0, 320, 180});
}

WatchedPlayer::WatchedPlayer(const PNURL& url) : WatchedPlayer(PNMake<TLURLAsset>(url)) {}

bool WatchedPlayer::waitUntilReady() {
    const auto isReady = [&] {
        return item->status() == TLPlayerItemStatus::ReadyToPlay &&
               (layer->isReadyForDisplay() || !item->hasEnabledVideo());
    };
    // A failed item ends the wait early, and the second check turns that into false.
    return waitUntil([&] { return isReady() || item->status() == TLPlayerItemStatus::Failed; }) && isReady();
}

bool WatchedPlayer::playToEnd(float rate) {
    player->setRate(rate);
    return waitUntil([&] { return player->rate() == 0; }, 60);
}

bool WatchedPlayer::seek(double seconds, double tolerance) {
    // The outcome is shared because the handler may still run after the wait has timed out and
    // this call has returned.
    const auto outcome = std::make_shared<std::optional<bool>>();
    const KNTime leeway = KNTime::fromSeconds(tolerance);
    player->seekToTime(KNTime::fromSeconds(seconds), leeway, leeway, [outcome](bool finished) {
        // Going through the main queue sets the outcome on the thread that polls it.
        PNQueue::main().async([outcome, finished] { *outcome = finished; });
    });
    EXPECT_TRUE(waitUntil([&] { return outcome->has_value(); })) << "seeking to " << seconds;
    return outcome->value_or(false);
}

void WatchedPlayer::step(int count) {
    bool hasJumped = false;
    // Observing starts before the step, so that a jump posted at once is not missed.
    const auto observation = PNNotificationCenter::defaultCenter().observe(
        TLPlayerItemTimeJumpedNotification, item.get(), [&](const PNNotification&) { hasJumped = true; });
    item->stepByCount(count);
    EXPECT_TRUE(waitUntil([&] { return hasJumped; })) << "stepping by " << count;
}

void WatchedPlayer::select(std::string_view characteristic, std::string_view language) {
    const auto group = item->asset()->mediaSelectionGroupForMediaCharacteristic(characteristic);
    for (const auto& option : group->options()) {
        if (option->extendedLanguageTag() == language &&
            !option->hasMediaCharacteristic(TLMediaCharacteristicContainsOnlyForcedSubtitles))
            return item->selectMediaOption(option, group);
    }
    ADD_FAILURE() << "no option in " << language;
}

int WatchedPlayer::frame() const {
    return frameNumber(*LMCompositor::snapshot(*layer));
}
