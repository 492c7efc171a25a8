/*
 * Loads the values of a new asset in the background and publishes them together, as one summary,
 * on the main thread. A running count ties a load to the item it was begun for, so the reset has
 * to advance the count before the next load starts. Clearing and loading both end in the same
 * setter, which announces the keys that read from the summary.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/assets/TLComposition.h"
#include "platform/media/assets/TLFragmentedMovie.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/utilities/TLLogging.h"

namespace {
constexpr double fragmentedMovieMindingInterval = 10;
}

void TLPlayerController::declareAssetKeys(PNKeys<Self>& keys) {
    keys.add("metadata", &Self::metadata);
    keys.add("availableMetadataFormats", &Self::availableMetadataFormats);
    keys.add("composable", &Self::isComposable);
    keys.add("hasProtectedContent", &Self::hasProtectedContent);
    keys.add("compatibleWithBeamcastVideo", &Self::isCompatibleWithBeamcastVideo);
    keys.add("hasShareableContent", &Self::hasShareableContent)
        .dependsOn("availableMetadataFormats", "hasProtectedContent", "player.currentItem");
}

bool TLPlayerController::hasShareableContent() const {
    if (_asset.hasProtectedContent || _asset.isMarkedNotSerializable)
        return false;
    const auto asset = currentAsset();
    const auto* urlAsset = dynamic_cast<const TLURLAsset*>(asset.get());
    // A composition counts although it has no URL to test. With no asset both casts give null and
    // the answer is false.
    return (urlAsset && !urlAsset->URL().isEmpty()) || dynamic_cast<const TLComposition*>(asset.get());
}

void TLPlayerController::resetAssetValues() {
    // Makes a load still under way stale: one begun at count 4 finds 5 when its summary arrives
    // and is dropped.
    ++_itemCount;
    _fragmentedMovieMinder = nullptr;
    setAssetSummary({});
}

void TLPlayerController::loadAssetValues(const std::shared_ptr<TLAsset>& asset) {
    TLAuditedLog("New asset: %@", TLObjectDesc(asset));
    if (!asset)
        return;
    if (auto movie = std::dynamic_pointer_cast<TLFragmentedMovie>(asset))
        _fragmentedMovieMinder = PNMake<TLFragmentedMovieMinder>(std::move(movie), fragmentedMovieMindingInterval);

    const auto adopt = ifAlive([this, itemCount = _itemCount](const TLAssetSummary& summary) {
        if (itemCount == _itemCount)
            setAssetSummary(summary);
    });
    asset->loadValuesAsynchronouslyForKeys(
        {"commonMetadata", "availableChapterLocales", "composable", "hasProtectedContent", "availableMetadataFormats",
         "compatibleWithBeamcastVideo"},
        [adopt, weakAsset = std::weak_ptr(asset)] {
            const auto loaded = weakAsset.lock();
            // Only the metadata must have loaded; a failure of another key does not hold the
            // summary back. The summary is built here, before the hop to the main queue.
            if (loaded && loaded->statusOfValueForKey("commonMetadata") == TLKeyValueStatus::Loaded)
                PNQueue::main().async(std::bind_front(adopt, TLAssetSummary::ofLoadedAsset(loaded)));
        });
}

void TLPlayerController::setAssetSummary(TLAssetSummary summary) {
    auto metadata = changing("metadata");
    // The chapters are announced too, because they are kept in the summary.
    auto chapters = changing("contentChapters");
    auto formats = changing("availableMetadataFormats");
    auto composable = changing("composable");
    auto protection = changing("hasProtectedContent");
    auto compatibility = changing("compatibleWithBeamcastVideo");
    _asset = std::move(summary);
}
