#pragma once

#include "platform/runtime/PNAtomic.h"
#include "telbrin/previews/TLAudioExtractor.h"

/// The sound of all audio tracks of an asset, mixed.
class TLAssetAudioExtractor : public TLAudioExtractor {
    PN_OBJECT(TLAssetAudioExtractor, TLAudioExtractor);

public:
    /// The invalid range means the whole asset. Without an asset there is no sound.
    TLAssetAudioExtractor(std::shared_ptr<TLAsset> asset, std::size_t numberOfChannels, KNTimeRange timeRange = {});

    const std::shared_ptr<TLAsset>& asset() const { return _asset; }

    KNTime duration() const override;
    KNTime extractedDuration() const override;
    std::optional<KNSampleBuffer> copyNextSampleBuffer() override;
    void cancel() override;

private:
    const std::shared_ptr<TLAsset> _asset;
    const KNTimeRange _timeRange;
    /// Made by the worker, since it takes the asset's tracks.
    PNAtomic<std::shared_ptr<TLAssetReader>> _assetReader;
    std::atomic<bool> _isCancelled = false;
};
