/*
 * Publishes a track's observable keys and derives its display size and sample cursors from its
 * fixed properties.
 */
#include "platform/media/assets/TLAssetTrack.h"

#include <cmath>

void TLAssetTrack::declareKeys(PNKeys<Self>& keys) {
    keys.add("mediaType", &Self::mediaType);
    keys.add("enabled", &Self::isEnabled);
    keys.add("naturalSize", &Self::naturalSize);
}

// A quarter turn can make a side negative: 1920 by 1080 may become -1080 by 1920, hence the
// absolute values.
DWSize TLAssetTrack::displaySize() const {
    const DWSize size = preferredTransform().apply(naturalSize());
    return {std::abs(size.width), std::abs(size.height)};
}

std::optional<TLSampleCursor> TLAssetTrack::makeSampleCursorWithPresentationTimeStamp(const KNTime& time) const {
    return TLSampleCursor::make(_properties.sampleReader, time);
}
