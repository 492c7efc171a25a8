#pragma once

#include "platform/graphics/DWAffineTransform.h"
#include "platform/media/assets/TLMediaType.h"
#include "platform/media/assets/TLSampleCursor.h"
#include "platform/runtime/PNObject.h"

/// One video, audio or subtitle track of an asset. Immutable; any thread.
class TLAssetTrack : public PNObject {
    PN_OBJECT(TLAssetTrack, PNObject);

public:
    struct Properties {
        std::string mediaType;
        int trackID = 0;
        bool isEnabled = true;
        DWSize naturalSize;
        DWAffineTransform preferredTransform;
        double nominalFrameRate = 0;
        /// Empty when the samples cannot be listed.
        TLSampleReader sampleReader;
    };

    explicit TLAssetTrack(Properties properties) : _properties(std::move(properties)) {}

    const std::string& mediaType() const { return _properties.mediaType; }
    int trackID() const { return _properties.trackID; }
    /// Whether it plays unless another is chosen.
    bool isEnabled() const { return _properties.isEnabled; }
    /// With square pixels, before the preferred transform.
    DWSize naturalSize() const { return _properties.naturalSize; }
    /// Turns the picture upright, in coordinates that start at its top left corner.
    const DWAffineTransform& preferredTransform() const { return _properties.preferredTransform; }
    /// The natural size under the preferred transform.
    DWSize displaySize() const;
    double nominalFrameRate() const { return _properties.nominalFrameRate; }

    /// True for the video of local files.
    bool canProvideSampleCursors() const { return static_cast<bool>(_properties.sampleReader); }
    std::optional<TLSampleCursor> makeSampleCursorWithPresentationTimeStamp(const KNTime& time) const;

private:
    static void declareKeys(PNKeys<Self>& keys);

    Properties _properties;
};

using TLAssetTracks = std::vector<std::shared_ptr<TLAssetTrack>>;
