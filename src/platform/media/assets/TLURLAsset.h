#pragma once

#include "platform/media/assets/TLAsset.h"
#include "platform/runtime/PNURL.h"

/// The media in a file or at an HTTP(S) URL, which may be that of an HLS playlist. Making one reads nothing.
class TLURLAsset : public TLAsset {
    PN_OBJECT(TLURLAsset, TLAsset);

public:
    explicit TLURLAsset(PNURL url) : _url(std::move(url)) {}
    TLURLAsset(PNURL url, Contents contents) : TLAsset(std::move(contents)), _url(std::move(url)) {}

    const PNURL& URL() const { return _url; }

    std::string description() const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    const PNURL _url;
};
