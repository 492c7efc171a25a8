#pragma once

#include "platform/runtime/PNObject.h"

/// How loud each audio track of an asset is, by track identifier. Immutable; any thread.
class TLAudioMix : public PNObject {
    PN_OBJECT(TLAudioMix, PNObject);

public:
    explicit TLAudioMix(std::map<int, float> volumes) : _volumes(std::move(volumes)) {}

    /// 1 for a track that is not listed.
    float volumeForTrack(int trackID) const {
        const auto entry = _volumes.find(trackID);
        return entry != _volumes.end() ? entry->second : 1;
    }

private:
    std::map<int, float> _volumes;
};
