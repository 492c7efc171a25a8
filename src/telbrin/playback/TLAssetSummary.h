#pragma once

#include "telbrin/playback/TLChapter.h"

class TLAsset;

/// A string of the host's defaults: the metadata key by which an authoring application forbids saving a movie.
inline constexpr std::string_view TLNotSerializableMetadataKeyDefaultsKey = "TLNotSerializableMetadataKey";
inline constexpr std::string_view TLStandardNotSerializableMetadataKey = "org.telbrin.not-serializable";

/// What a playback controller shows of an asset. The default one stands for an asset that has not been loaded.
struct TLAssetSummary {
    /// Decodes the artwork and starts the chapters' images, so it is not for the main thread.
    static TLAssetSummary ofLoadedAsset(const std::shared_ptr<TLAsset>& asset);

    PNDictionary metadata;
    TLChapter::List chapters;
    std::vector<std::string> metadataFormats;
    bool isComposable = false;
    bool hasProtectedContent = false;
    bool isMarkedNotSerializable = false;
    bool isCompatibleWithBeamcastVideo = false;
};
