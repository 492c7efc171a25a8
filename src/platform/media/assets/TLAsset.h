#pragma once

#include "platform/media/assets/TLAssetTrack.h"
#include "platform/media/assets/TLMediaSelectionGroup.h"
#include "platform/media/assets/TLMetadata.h"
#include "platform/runtime/PNError.h"

#include <mutex>

class Interrupter;

enum class TLKeyValueStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };

/// Timed media: a `TLURLAsset` or a `TLComposition`. Any thread.
///
/// Its keys are loaded all at once, on first demand. Reading one before that never makes the main thread wait: there
/// it starts the loading and answers as for empty media, while on other threads it waits for the answer. An asset
/// whose player item is ready is loaded. "duration" and "tracks" notify on the main thread when they arrive.
class TLAsset : public PNObject {
    PN_OBJECT(TLAsset, PNObject);

public:
    struct Contents {
        KNTime duration;
        TLAssetTracks tracks;
        std::vector<TLMetadataItem> metadata;
        std::vector<TLTimedMetadataGroup> chapters;
        std::shared_ptr<TLMediaSelectionGroup> audibleGroup;
        std::shared_ptr<TLMediaSelectionGroup> legibleGroup;
        bool isComposable = false;
        bool hasProtectedContent = false;
        bool isCompatibleWithBeamcastVideo = false;
        bool isStreaming = false;
    };

    /// An asset that is loaded from the start.
    explicit TLAsset(Contents contents);
    ~TLAsset() override;

    // Loading

    TLKeyValueStatus statusOfValueForKey(std::string_view key) const;
    /// Calls `completion` once, on a global queue, however the loading ends. The loading does not keep the asset.
    void loadValuesAsynchronouslyForKeys(const std::vector<std::string_view>& keys, std::function<void()> completion);
    /// The next demand starts again.
    void cancelLoading();

    // Keys

    /// Indefinite for live media; invalid until loaded.
    KNTime duration() const { return contents()->duration; }
    TLAssetTracks tracks() const { return contents()->tracks; }
    TLAssetTracks tracksWithMediaType(std::string_view mediaType) const;
    bool isComposable() const { return contents()->isComposable; }
    bool hasProtectedContent() const { return contents()->hasProtectedContent; }
    bool isCompatibleWithBeamcastVideo() const { return contents()->isCompatibleWithBeamcastVideo; }
    bool isStreaming() const { return contents()->isStreaming; }

    std::vector<TLMetadataItem> commonMetadata() const;
    std::vector<std::string> availableMetadataFormats() const;
    std::vector<TLMetadataItem> metadataForFormat(std::string_view format) const;

    /// Chapters carry no language here: this is "und" when there are any.
    std::vector<std::string> availableChapterLocales() const;
    std::vector<TLTimedMetadataGroup>
    chapterMetadataGroupsBestMatchingPreferredLanguages(const std::vector<std::string>& languages) const;

    /// The same object every time; null when the asset has no such tracks.
    std::shared_ptr<TLMediaSelectionGroup>
    mediaSelectionGroupForMediaCharacteristic(std::string_view characteristic) const;

protected:
    TLAsset() = default;

    /// Finds the duration again, in the background.
    void reload();

private:
    friend class Demuxer;

    static void declareKeys(PNKeys<Self>& keys);

    std::shared_ptr<const Contents> contents() const;
    /// The first success holds; after it, only a reload changes anything.
    void finishLoading(std::shared_ptr<const Contents> contents, bool isReload = false);

    // With the lock held
    bool hasOutcome() const;
    void startLoading();
    const std::shared_ptr<Interrupter>& currentInterrupter();
    void runCompletions();

    /// Guards everything below.
    mutable std::mutex _mutex;
    TLKeyValueStatus _status = TLKeyValueStatus::Unknown;
    std::shared_ptr<const Contents> _contents;
    /// Shared by all loading since the last cancellation.
    std::shared_ptr<Interrupter> _interrupter;
    bool _isWorkerBusy = false;
    std::vector<std::function<void()>> _completions;
};
