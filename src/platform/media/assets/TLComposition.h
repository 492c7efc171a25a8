#pragma once

#include "platform/media/assets/TLURLAsset.h"

/// Clips of other media that play one after another, as one asset with a video and an audio track. The clips may
/// differ in codec and size, and may lack one of the two. Immutable.
class TLComposition : public TLAsset {
    PN_OBJECT(TLComposition, TLAsset);

public:
    struct Clip {
        PNURL url;
        /// What to take of it. The invalid range takes everything.
        KNTimeRange timeRange;
    };

    explicit TLComposition(std::vector<Clip> clips) : _clips(std::move(clips)) {}
    TLComposition(std::vector<Clip> clips, Contents contents)
        : TLAsset(std::move(contents)), _clips(std::move(clips)) {}

    const std::vector<Clip>& clips() const { return _clips; }

private:
    const std::vector<Clip> _clips;
};
