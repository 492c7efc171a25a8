/*
 * Answers questions about the current item and its asset by reading them at the moment of the
 * call, with a fixed answer for when there is none. The declared keys name the player paths behind
 * these answers, so that observers hear of changes made there. Use of the network while paused is
 * counted: the first start saves the item's setting and the last stop puts it back, so starts and
 * stops have to come in pairs.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/assets/TLComposition.h"
#include "platform/media/playback/TLPlayerItem.h"
#include "telbrin/utilities/TLLogging.h"

void TLPlayerController::declareContentKeys(PNKeys<Self>& keys) {
    keys.add("status", &Self::status).dependsOn("player.currentItem.status");
    keys.add("error", &Self::error).dependsOn("player.currentItem.error");
    keys.add("hasContent", &Self::hasContent).dependsOn("player.currentItem");
    keys.add("hasEnabledAudio", &Self::hasEnabledAudio).dependsOn("player.currentItem.hasEnabledAudio");
    keys.add("hasVideo", &Self::hasVideo).dependsOn("player.currentItem.hasVideo");
    keys.add("hasEnabledVideo", &Self::hasEnabledVideo).dependsOn("player.currentItem.hasEnabledVideo");
    keys.add("contentDimensions", &Self::contentDimensions)
        .dependsOn("player.currentItem.status", "player.currentItem.presentationSize");
    keys.add("nominalFrameRate", &Self::nominalFrameRate).dependsOn("player.currentItem.status");
    keys.add("streaming", &Self::isStreaming);
    keys.add("currentDate", &Self::currentDate);
    keys.add("completelySeekable", &Self::isCompletelySeekable)
        .dependsOn("cachedContentDuration", "seekableTimeRanges");
    // Changes of the duration or the seekable ranges arrive here through completelySeekable, which
    // depends on both.
    keys.add("hasTrimmableContent", &Self::hasTrimmableContent).dependsOn("composable", "completelySeekable");
    keys.add("canUseNetworkResourcesForLiveStreamingWhilePaused",
             &Self::canUseNetworkResourcesForLiveStreamingWhilePaused,
             &Self::setCanUseNetworkResourcesForLiveStreamingWhilePaused);
}

TLPlayerControllerStatus TLPlayerController::status() const {
    const auto item = currentItem();
    if (!item)
        return TLPlayerControllerStatus::NoItem;
    switch (item->status()) {
    case TLPlayerItemStatus::Unknown: return TLPlayerControllerStatus::Loading;
    case TLPlayerItemStatus::ReadyToPlay: return TLPlayerControllerStatus::ReadyToPlay;
    case TLPlayerItemStatus::Failed: return TLPlayerControllerStatus::Failed;
    }
    // Reached only when the item reports a value outside the three cases above.
    return TLPlayerControllerStatus::NoItem;
}

std::shared_ptr<PNError> TLPlayerController::error() const {
    const auto item = currentItem();
    return item ? item->error() : nullptr;
}

bool TLPlayerController::hasEnabledAudio() const {
    const auto item = currentItem();
    return item && item->hasEnabledAudio();
}

bool TLPlayerController::hasVideo() const {
    const auto item = currentItem();
    return item && item->hasVideo();
}

bool TLPlayerController::hasEnabledVideo() const {
    const auto item = currentItem();
    return item && item->hasEnabledVideo();
}

// Gives the first enabled video track in the item's order. Tracks without an asset track are
// skipped, and the result is null if none fits or there is no item.
std::shared_ptr<TLAssetTrack> TLPlayerController::enabledVideoTrack() const {
    if (const auto item = currentItem()) {
        for (const auto& track : item->tracks()) {
            const auto& assetTrack = track->assetTrack();
            if (track->isEnabled() && assetTrack && assetTrack->mediaType() == TLMediaTypeVideo)
                return assetTrack;
        }
    }
    return nullptr;
}

DWSize TLPlayerController::contentDimensions() const {
    // Ready to play implies an item, since status() answers NoItem without one, so the pointer is
    // not checked again. NaN marks an unknown size; it equals nothing, itself included, so callers
    // have to test for it with an is-NaN check and not with ==.
    return status() == TLPlayerControllerStatus::ReadyToPlay ? currentItem()->presentationSize() : DWSize{PNNaN, PNNaN};
}

float TLPlayerController::nominalFrameRate() const {
    const auto asset = currentAsset();
    const auto tracks = asset ? asset->tracksWithMediaType(TLMediaTypeVideo) : TLAssetTracks();
    // Takes the first video track of the asset, whether or not it is enabled in the item, and
    // gives NaN when there is no asset or no such track.
    return static_cast<float>(tracks.empty() ? PNNaN : tracks.front()->nominalFrameRate());
}

bool TLPlayerController::isStreaming() const {
    const auto asset = currentAsset();
    return asset && asset->isStreaming();
}

std::optional<double> TLPlayerController::currentDate() const {
    const auto item = currentItem();
    return item ? item->currentDate() : std::nullopt;
}

bool TLPlayerController::isCompletelySeekable() const {
    const auto ranges = seekableTimeRanges();
    const KNTimeRange whole{KNTime::zero(), _times.duration};
    // For a duration of 120 s, a single range of 0 to 120 passes and one of 5 to 120 fails, as the
    // intersection then starts at 5. Two ranges fail even if they meet, and so does a duration
    // that is not numeric, as with an endless stream. The size is tested first because front()
    // needs an element.
    return ranges.size() == 1 && whole.duration.isNumeric() && ranges.front().intersection(whole) == whole;
}

bool TLPlayerController::hasTrimmableContent() const {
    // A composition qualifies even when the loaded summary does not call it composable.
    return (isComposable() || std::dynamic_pointer_cast<TLComposition>(currentAsset())) && isCompletelySeekable();
}

void TLPlayerController::startUsingNetworkResourcesForLiveStreamingWhilePaused() {
    // Only the step from 0 to 1 goes on. A nested start would otherwise save the true set by the
    // first one as the former value, and the original setting would be lost.
    if (_networkUse.count++ != 0)
        return;
    _networkUse.formerValue = canUseNetworkResourcesForLiveStreamingWhilePaused();
    setCanUseNetworkResourcesForLiveStreamingWhilePaused(true);
}

void TLPlayerController::stopUsingNetworkResourcesForLiveStreamingWhilePaused() {
    if (_networkUse.count < 1) {
        TLLog(PNLogType::Error,
              "Calls to -[TLPlayerController stopUsingNetworkResourcesForLiveStreamingWhilePaused] must be "
              "counterbalanced with calls to -[TLPlayerController "
              "startUsingNetworkResourcesForLiveStreamingWhilePaused].");
    }
    // From 2 the count falls to 1 and the setting stays; from 1 it falls to 0 and the saved value
    // returns.
    if (_networkUse.count-- <= 1)
        setCanUseNetworkResourcesForLiveStreamingWhilePaused(_networkUse.formerValue);
}

bool TLPlayerController::canUseNetworkResourcesForLiveStreamingWhilePaused() const {
    const auto item = currentItem();
    return item && item->canUseNetworkResourcesForLiveStreamingWhilePaused();
}

void TLPlayerController::setCanUseNetworkResourcesForLiveStreamingWhilePaused(bool canUse) {
    auto change = changing("canUseNetworkResourcesForLiveStreamingWhilePaused");
    // Without an item the value is not remembered, and the getter goes on answering false.
    if (const auto item = currentItem())
        item->setCanUseNetworkResourcesForLiveStreamingWhilePaused(canUse);
}
