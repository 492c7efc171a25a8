#pragma once

#include "platform/runtime/PNObject.h"

class TLAssetTrack;

/// A track of an asset, and whether the item plays it. Immutable: the item replaces its tracks when that changes.
class TLPlayerItemTrack : public PNObject {
    PN_OBJECT(TLPlayerItemTrack, PNObject);

public:
    TLPlayerItemTrack(std::shared_ptr<TLAssetTrack> assetTrack, bool isEnabled)
        : _assetTrack(std::move(assetTrack)), _isEnabled(isEnabled) {}

    const std::shared_ptr<TLAssetTrack>& assetTrack() const { return _assetTrack; }
    bool isEnabled() const { return _isEnabled; }

private:
    std::shared_ptr<TLAssetTrack> _assetTrack;
    bool _isEnabled;
};
