#pragma once

#include "platform/media/assets/TLComposition.h"
#include "platform/media/private/Demuxer.h"

/// Where an asset's media is. A worker keeps this in place of the asset, which may then go while the worker waits.
class AssetSource {
public:
    explicit AssetSource(const TLAsset& asset);

    Demuxer::Opened open(std::shared_ptr<Interrupter> interrupter) const;
    /// The asset's keys, from what `open` gave. Null when that failed.
    std::shared_ptr<const TLAsset::Contents> contents(const Demuxer::Opened& opened) const;

private:
    std::shared_ptr<TLAssetTrack> makeTrack(const MediaInfo& info, const StreamInfo& stream) const;
    TLSampleReader makeSampleReader(int streamIndex) const;
    bool isLocal() const;

    PNURL _url;
    /// Used when there is no URL.
    std::vector<TLComposition::Clip> _clips;
};
