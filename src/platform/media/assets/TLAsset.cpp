/*
 * Opens media once and answers every key from the shared result. A key read goes through
 * contents(), which, while there is no outcome, queues a worker if on the main thread and opens
 * the media itself on other threads. A queued worker hands its result to finishLoading, which
 * stores it, releases the waiting completions and announces the change on the main queue. One
 * mutex guards the state, and an interrupter shared with the loading lets cancelLoading stop it.
 */
#include "platform/media/assets/TLAsset.h"

#include "platform/media/private/AssetSource.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>

TLAsset::TLAsset(Contents contents)
    : _status(TLKeyValueStatus::Loaded), _contents(std::make_shared<Contents>(std::move(contents))) {}

TLAsset::~TLAsset() {
    cancelLoading();
}

void TLAsset::declareKeys(PNKeys<Self>& keys) {
    keys.add("duration", &Self::duration);
    keys.add("tracks", &Self::tracks);
    // finishLoading names only "duration" and "tracks", so "streaming" is tied to "tracks".
    keys.add("streaming", &Self::isStreaming).dependsOn("tracks");
}

// Loading

TLKeyValueStatus TLAsset::statusOfValueForKey(std::string_view) const {
    std::lock_guard lock(_mutex);
    return _status;
}

// The keys are ignored, as one outcome covers them all. After Loaded or Failed the completion is
// queued at once and nothing is loaded again.
void TLAsset::loadValuesAsynchronouslyForKeys(const std::vector<std::string_view>&, std::function<void()> completion) {
    std::lock_guard lock(_mutex);
    if (completion)
        _completions.push_back(std::move(completion));
    if (hasOutcome())
        runCompletions();
    else
        startLoading();
}

void TLAsset::cancelLoading() {
    std::lock_guard lock(_mutex);
    // Taking the interrupter out gives the next loading a fresh one, while the old worker still
    // holds the interrupted one.
    if (const auto interrupter = std::exchange(_interrupter, nullptr))
        interrupter->interrupt();
    // An interrupted worker returns without reaching finishLoading, so the flag is cleared here;
    // otherwise startLoading would never queue another.
    _isWorkerBusy = false;
    if (_status == TLKeyValueStatus::Loading)
        _status = TLKeyValueStatus::Cancelled;
    runCompletions();
}

void TLAsset::reload() {
    std::lock_guard lock(_mutex);
    startLoading();
}

void TLAsset::startLoading() {
    // An earlier outcome stays in place during a reload, so the keys can still be read.
    if (!hasOutcome())
        _status = TLKeyValueStatus::Loading;
    if (std::exchange(_isWorkerBusy, true))
        return;

    // The worker gets a weak reference and its own source, and locks the asset only after opening.
    // isReload is fixed now, so a first loading that ends after another has succeeded does not
    // pass for a reload.
    PNQueue::global().async([asset = PNWeak(this), source = AssetSource(*this), interrupter = currentInterrupter(),
                             isReload = _status == TLKeyValueStatus::Loaded] {
        const Demuxer::Opened opened = source.open(interrupter);
        const auto self = asset.lock();
        if (!self || interrupter->isInterrupted())
            return;
        self->finishLoading(source.contents(opened), isReload);
    });
}

void TLAsset::finishLoading(std::shared_ptr<const Contents> contents, bool isReload) {
    std::lock_guard lock(_mutex);
    _isWorkerBusy = false;
    if (_status == TLKeyValueStatus::Loaded) {
        // A reload that fails or finds the same duration changes nothing. If 10 seconds became 12,
        // a copy with 12 replaces the contents, since readers may still hold the old ones.
        if (!isReload || !contents || contents->duration == _contents->duration)
            return;
        // Tracks and options keep their identity.
        auto longer = std::make_shared<Contents>(*_contents);
        longer->duration = contents->duration;
        contents = std::move(longer);
    }

    _status = contents ? TLKeyValueStatus::Loaded : TLKeyValueStatus::Failed;
    _contents = std::move(contents);
    runCompletions();
    // Posted because an observer that reads a key here would need the mutex this method holds.
    PNQueue::main().async(ifAlive([this] {
        didChange("duration");
        didChange("tracks");
    }));
}

// Cancelled is no outcome, so the next demand loads again; Failed is one, and only reload() tries
// again.
bool TLAsset::hasOutcome() const {
    return _status == TLKeyValueStatus::Loaded || _status == TLKeyValueStatus::Failed;
}

const std::shared_ptr<Interrupter>& TLAsset::currentInterrupter() {
    if (!_interrupter)
        _interrupter = std::make_shared<Interrupter>();
    return _interrupter;
}

void TLAsset::runCompletions() {
    for (auto& completion : std::exchange(_completions, {}))
        PNQueue::global().async(std::move(completion));
}

// Keys

std::shared_ptr<const TLAsset::Contents> TLAsset::contents() const {
    auto& self = const_cast<TLAsset&>(*this);
    std::unique_lock lock(_mutex);
    if (!hasOutcome() && PNIsMainThread())
        self.startLoading();
    else if (!hasOutcome()) {
        // Waiting for another worker could use up the pool's threads, so this one does the work itself.
        const auto interrupter = self.currentInterrupter();
        // finishLoading takes this mutex, so it cannot stay locked during the opening.
        lock.unlock();
        Demuxer::open(self, interrupter);
        lock.lock();
    }
    return _contents ? _contents : std::make_shared<Contents>();
}

TLAssetTracks TLAsset::tracksWithMediaType(std::string_view mediaType) const {
    TLAssetTracks matches = tracks();
    std::erase_if(matches, [&](const auto& track) { return track->mediaType() != mediaType; });
    return matches;
}

std::vector<TLMetadataItem> TLAsset::commonMetadata() const {
    std::vector<TLMetadataItem> items = contents()->metadata;
    std::erase_if(items, [](const TLMetadataItem& item) { return item.commonKey.empty(); });
    return items;
}

std::vector<std::string> TLAsset::availableMetadataFormats() const {
    std::vector<std::string> formats;
    // Holding the pointer keeps the list alive through the loop, even if a reload replaces the
    // contents.
    for (const auto loaded = contents(); const TLMetadataItem& item : loaded->metadata)
        if (std::ranges::count(formats, item.keySpace) == 0)
            formats.push_back(item.keySpace);
    return formats;
}

std::vector<TLMetadataItem> TLAsset::metadataForFormat(std::string_view format) const {
    std::vector<TLMetadataItem> items = contents()->metadata;
    std::erase_if(items, [&](const TLMetadataItem& item) { return item.keySpace != format; });
    return items;
}

std::vector<std::string> TLAsset::availableChapterLocales() const {
    return contents()->chapters.empty() ? std::vector<std::string>() : std::vector<std::string>{"und"};
}

std::vector<TLTimedMetadataGroup>
TLAsset::chapterMetadataGroupsBestMatchingPreferredLanguages(const std::vector<std::string>& languages) const {
    // Only an exact "und" matches: {"en"} gives nothing, {"en", "und"} gives all chapters.
    return std::ranges::count(languages, "und") > 0 ? contents()->chapters : std::vector<TLTimedMetadataGroup>();
}

std::shared_ptr<TLMediaSelectionGroup>
TLAsset::mediaSelectionGroupForMediaCharacteristic(std::string_view characteristic) const {
    if (characteristic == TLMediaCharacteristicAudible)
        return contents()->audibleGroup;
    return characteristic == TLMediaCharacteristicLegible ? contents()->legibleGroup : nullptr;
}
