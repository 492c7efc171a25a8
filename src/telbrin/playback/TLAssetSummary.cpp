#include "telbrin/playback/TLAssetSummary.h"

#include "platform/graphics/PNImage.h"
#include "platform/media/reading/TLAssetImageGenerator.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNUserDefaults.h"

#include <algorithm>

namespace {
using Items = std::vector<TLMetadataItem>;

constexpr int chapterImageSize = 100;

Items itemsWithCommonKey(const Items& items, std::string_view key) {
    return TLMetadataItem::metadataItemsFromArray(items, key, TLMetadataKeySpaceCommon);
}

PNDictionary readMetadata(const TLAsset& asset) {
    const Items items = asset.commonMetadata();
    PNDictionary metadata;
    for (const auto key : {TLMetadataCommonKeyTitle, TLMetadataCommonKeyArtist}) {
        if (const Items texts = itemsWithCommonKey(items, key); !texts.empty() && !texts.front().stringValue().empty())
            metadata.emplace(key, texts.front().stringValue());
    }
    if (const Items artwork = itemsWithCommonKey(items, TLMetadataCommonKeyArtwork); !artwork.empty()) {
        if (auto image = PNImage::imageWithData(artwork.front().dataValue()))
            metadata.emplace(TLMetadataCommonKeyArtwork, std::move(image));
    }
    return metadata;
}

/// The chapter's own artwork, else a frame from its start.
std::shared_ptr<DWImage> chapterImage(const TLTimedMetadataGroup& group, const std::shared_ptr<TLAsset>& asset) {
    if (const Items artwork = itemsWithCommonKey(group.items, TLMetadataCommonKeyArtwork); !artwork.empty()) {
        if (auto image = DWImage::imageWithData(artwork.back().dataValue(), chapterImageSize))
            return image;
    }
    if (asset->tracksWithMediaType(TLMediaTypeVideo).empty())
        return nullptr;
    const auto generator = PNMake<TLAssetImageGenerator>(asset);
    generator->setAppliesPreferredTrackTransform(true);
    generator->setMaximumSize({chapterImageSize, chapterImageSize});
    generator->setRequestedTimeToleranceBefore(KNTime::zero()); // an earlier frame would be of another chapter
    generator->setRequestedTimeToleranceAfter(group.timeRange.duration * 0.5);
    return generator->copyImageAtTime(group.timeRange.start).image;
}

TLChapter::List readChapters(const std::shared_ptr<TLAsset>& asset) {
    auto languages = PNLocale::preferredLanguages();
    languages.emplace_back("und");

    TLChapter::List chapters;
    for (const TLTimedMetadataGroup& group : asset->chapterMetadataGroupsBestMatchingPreferredLanguages(languages)) {
        if (!group.timeRange.start.isNumeric())
            continue;
        const Items titles = itemsWithCommonKey(group.items, TLMetadataCommonKeyTitle);
        const auto title = titles.empty() ? std::nullopt : std::optional(titles.back().stringValue());
        chapters.push_back(PNMake<TLChapter>(group.timeRange.start.seconds(), group.timeRange.duration.seconds(),
                                             chapters.size() + 1, title, std::bind_front(chapterImage, group, asset)));
    }
    std::ranges::stable_sort(chapters, {}, &TLChapter::startTime);
    return chapters;
}

bool readNotSerializableMark(const TLAsset& asset) {
    const std::string key = PNUserDefaults::standardUserDefaults().stringForKey(TLNotSerializableMetadataKeyDefaultsKey,
                                                                                TLStandardNotSerializableMetadataKey);
    const Items marks = TLMetadataItem::metadataItemsFromArray(asset.metadataForFormat(TLMetadataFormatReelboxMetadata),
                                                               key, TLMetadataKeySpaceReelboxMetadata);
    if (!marks.empty())
        return true;

    const Items userData =
        TLMetadataItem::metadataItemsFromArray(asset.metadataForFormat(TLMetadataFormatISOUserData),
                                               TLFourCharacterCode("nsav"), TLMetadataKeySpaceISOUserData);
    const PNData flags = userData.empty() ? PNData() : userData.front().dataValue();
    return flags.size() >= 4 && (flags[3] & 1) != 0;
}
} // namespace

TLAssetSummary TLAssetSummary::ofLoadedAsset(const std::shared_ptr<TLAsset>& asset) {
    return {.metadata = readMetadata(*asset),
            .chapters = readChapters(asset),
            .metadataFormats = asset->availableMetadataFormats(),
            .isComposable = asset->isComposable(),
            .hasProtectedContent = asset->hasProtectedContent(),
            .isMarkedNotSerializable = readNotSerializableMark(*asset),
            .isCompatibleWithBeamcastVideo = asset->isCompatibleWithBeamcastVideo()};
}
