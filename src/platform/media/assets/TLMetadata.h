#pragma once

#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNValue.h"

inline constexpr std::string_view TLMetadataCommonKeyTitle = "title";
inline constexpr std::string_view TLMetadataCommonKeyArtist = "artist";
inline constexpr std::string_view TLMetadataCommonKeyArtwork = "artwork";

/// The tags of any container.
inline constexpr std::string_view TLMetadataFormatTags = "tags";
/// A movie file's items with reverse-domain keys.
inline constexpr std::string_view TLMetadataFormatReelboxMetadata = "reelboxMetadata";
/// A movie file's user data, whose keys are four-character codes.
inline constexpr std::string_view TLMetadataFormatISOUserData = "isoUserData";

/// Matches the common key of an item of any format. The other key spaces are those of one format each.
inline constexpr std::string_view TLMetadataKeySpaceCommon = "common";
inline constexpr std::string_view TLMetadataKeySpaceReelboxMetadata = TLMetadataFormatReelboxMetadata;
inline constexpr std::string_view TLMetadataKeySpaceISOUserData = TLMetadataFormatISOUserData;

/// One fact about an asset or a chapter. Its value is loaded together with the asset.
struct TLMetadataItem {
    static std::vector<TLMetadataItem> metadataItemsFromArray(const std::vector<TLMetadataItem>& items,
                                                              const PNValue& key, std::string_view keySpace);

    /// Empty when the value is of the other kind.
    std::string stringValue() const;
    PNData dataValue() const;

    /// Empty for an item that has no common meaning.
    std::string commonKey;
    /// A string or a `PNData`.
    PNValue value;
    std::string keySpace{TLMetadataFormatTags};
    /// A string or a number.
    PNValue key;
};

/// The facts about a stretch of time, such as a chapter.
struct TLTimedMetadataGroup {
    KNTimeRange timeRange;
    std::vector<TLMetadataItem> items;
};
