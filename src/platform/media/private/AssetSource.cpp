/*
 * Turns what a demuxer reports about opened media into the keys that an asset publishes: metadata,
 * chapters, tracks and the groups of audible and legible options. An AssetSource keeps either a
 * URL or a list of clips, and `open` picks the demuxer by whether the URL is empty. The result of
 * `open` then goes to `contents`, which passes its MediaInfo through the helpers above the class.
 * Local video tracks also get a function that looks up samples later.
 */
#include "platform/media/private/AssetSource.h"

#include "platform/media/private/CompositionDemuxer.h"
#include "platform/media/private/Decoder.h"
#include "platform/media/private/SampleIndex.h"
#include "platform/runtime/PNLocale.h"

#include <algorithm>
#include <strings.h>

namespace {

// EIA-608 captions come from FFmpeg as subtitles, so the codec id tells them apart. What is
// neither subtitle nor video counts as audio.
std::string_view mediaTypeOf(const StreamInfo& stream) {
    if (stream.type() == AVMEDIA_TYPE_SUBTITLE)
        return stream.parameters->codec_id == AV_CODEC_ID_EIA_608 ? TLMediaTypeClosedCaption : TLMediaTypeSubtitle;
    return stream.type() == AVMEDIA_TYPE_VIDEO ? TLMediaTypeVideo : TLMediaTypeAudio;
}

// A turn about the origin moves the picture out of the positive quadrant, so each turned entry
// also shifts it back. For one quarter turn of 1920 by 1080, x becomes 1080 - y and y becomes x,
// which takes the corner (0, 1080) to (0, 0). `quarterTurns` has to be 0 to 3, as it is the index.
DWAffineTransform uprightTransform(const StreamInfo& stream) {
    const auto [width, height] = stream.naturalSize();
    const DWAffineTransform transforms[] = {
        {}, {0, 1, -1, 0, height, 0}, {-1, 0, 0, -1, width, height}, {0, -1, 1, 0, 0, width}};
    return transforms[stream.quarterTurns];
}

std::vector<std::string_view> characteristicsOf(const StreamInfo& stream) {
    const bool isAudio = stream.type() == AVMEDIA_TYPE_AUDIO;
    std::vector characteristics{isAudio ? TLMediaCharacteristicAudible : TLMediaCharacteristicLegible};
    if (stream.disposition & AV_DISPOSITION_COMMENT)
        characteristics.push_back(TLMediaCharacteristicIsAuxiliaryContent);
    if (stream.disposition & (AV_DISPOSITION_VISUAL_IMPAIRED | AV_DISPOSITION_DESCRIPTIONS))
        characteristics.push_back(TLMediaCharacteristicDescribesVideoForAccessibility);
    if (!isAudio && (stream.disposition & AV_DISPOSITION_FORCED))
        characteristics.push_back(TLMediaCharacteristicContainsOnlyForcedSubtitles);
    // One flag for impaired hearing or captions stands for both speech and other sounds, so it
    // gives two characteristics. On an audio stream the same flags add nothing.
    if (!isAudio && (stream.disposition & (AV_DISPOSITION_HEARING_IMPAIRED | AV_DISPOSITION_CAPTIONS))) {
        characteristics.push_back(TLMediaCharacteristicTranscribesSpokenDialogForAccessibility);
        characteristics.push_back(TLMediaCharacteristicDescribesMusicAndSoundForAccessibility);
    }
    return characteristics;
}

// FFmpeg keeps the first character of a tag in the lowest byte, while here it belongs in the
// highest: "mp4a" arrives as 0x6134706D and leaves as 0x6D703461. AC-3 goes by its codec id,
// whatever tag the container gave it.
std::uint32_t subTypeOf(const StreamInfo& stream) {
    const bool isAC3 = stream.parameters->codec_id == AV_CODEC_ID_AC3;
    return isAC3 ? TLFourCharacterCode("ac-3") : __builtin_bswap32(stream.parameters->codec_tag);
}

/// Subtitles that are pictures cannot be shown.
bool isPlayable(const StreamInfo& stream) {
    const AVCodecDescriptor* codec = avcodec_descriptor_get(stream.parameters->codec_id);
    // The null check has to come first, since an id that FFmpeg has no descriptor for would
    // otherwise be dereferenced for its properties.
    return codec && Decoder::canDecode(stream) && !(codec->props & AV_CODEC_PROP_BITMAP_SUB);
}

std::shared_ptr<TLMediaSelectionOption> makeOption(const StreamInfo& stream, std::size_t number) {
    std::string language = PNLocale::canonicalLanguageIdentifier(stream.language);
    // "und" means undetermined. Clearing it keeps it out of the option's tag and lets the name
    // below fall through to the numbered one.
    if (language == "und")
        language.clear();
    // The stream's own title wins, then the name of its language, then its number, as in "Track
    // 2".
    std::string name = stream.title;
    if (name.empty() && !language.empty())
        name = PNLocale::displayNameForLanguage(language);
    if (name.empty())
        name = "Track " + std::to_string(number);
    return PNMake<TLMediaSelectionOption>(
        TLMediaSelectionOption::Properties{.mediaType = std::string(mediaTypeOf(stream)),
                                           .displayName = std::move(name),
                                           .extendedLanguageTag = std::move(language),
                                           .characteristics = characteristicsOf(stream),
                                           .mediaSubTypes = {subTypeOf(stream)},
                                           .isPlayable = isPlayable(stream),
                                           .trackID = stream.trackID()});
}

// A subtitle stream needs the container's default flag as well as being the default of its type;
// audio and video need only the latter. The test compares addresses, so `stream` must be the
// object that `info` holds and not a copy.
bool playsByDefault(const MediaInfo& info, const StreamInfo& stream) {
    if (stream.type() == AVMEDIA_TYPE_SUBTITLE && !(stream.disposition & AV_DISPOSITION_DEFAULT))
        return false;
    return info.defaultStream(stream.type()).get() == &stream;
}

std::shared_ptr<TLMediaSelectionGroup> makeGroup(const MediaInfo& info, AVMediaType type) {
    TLMediaSelectionOptions options;
    std::shared_ptr<TLMediaSelectionOption> defaultOption;
    for (const auto& stream : info.streams) {
        if (stream->type() != type)
            continue;
        // The number counts the options of this type alone: in a file with one video and two audio
        // streams, the audio ones are 1 and 2.
        options.push_back(makeOption(*stream, options.size() + 1));
        // The default is the same object as the one in the list. It stays null if no stream
        // qualifies, and the group is still made.
        if (playsByDefault(info, *stream))
            defaultOption = options.back();
    }
    return options.empty() ? nullptr : PNMake<TLMediaSelectionGroup>(std::move(options), std::move(defaultOption));
}

std::vector<TLMetadataItem> makeMetadata(const MediaInfo& info) {
    std::vector<TLMetadataItem> items;
    for (const auto& [key, value] : info.tags) {
        TLMetadataItem item{.value = value, .key = key};
        // Case is ignored, so "TITLE" and "title" both get the common key, while `key` keeps the
        // spelling of the file.
        for (const std::string_view commonKey : {TLMetadataCommonKeyTitle, TLMetadataCommonKeyArtist})
            if (strcasecmp(key.c_str(), commonKey.data()) == 0)
                item.commonKey = commonKey;
        if (info.isMovieFile && key.find('.') != std::string::npos)
            item.keySpace = TLMetadataKeySpaceReelboxMetadata;
        items.push_back(std::move(item));
    }
    // Artwork has no key of its own in the file's tags, so it is found by its common key alone.
    if (!info.artwork.empty())
        items.push_back({.commonKey = std::string(TLMetadataCommonKeyArtwork), .value = info.artwork});
    for (const auto& [type, data] : info.userData)
        items.push_back({.value = data, .keySpace = std::string(TLMetadataKeySpaceISOUserData), .key = type});
    return items;
}

TLTimedMetadataGroup makeChapter(const MediaInfo::Chapter& chapter) {
    // The range takes a start and a length: a chapter from 10 s to 25 s becomes 10 s and 15 s.
    // Without a title, the group keeps its range and has no items.
    TLTimedMetadataGroup group{{fromMicroseconds(chapter.start), fromMicroseconds(chapter.end - chapter.start)}};
    if (!chapter.title.empty())
        group.items.push_back({.commonKey = std::string(TLMetadataCommonKeyTitle), .value = chapter.title});
    return group;
}

} // namespace

// An asset of neither kind leaves both members empty, and `open` then treats it as a composition
// without clips.
AssetSource::AssetSource(const TLAsset& asset) {
    if (const auto* urlAsset = dynamic_cast<const TLURLAsset*>(&asset))
        _url = urlAsset->URL();
    else if (const auto* composition = dynamic_cast<const TLComposition*>(&asset))
        _clips = composition->clips();
}

Demuxer::Opened AssetSource::open(std::shared_ptr<Interrupter> interrupter) const {
    return _url.isEmpty() ? CompositionDemuxer::open(_clips, std::move(interrupter))
                          : Demuxer::open(_url, std::move(interrupter));
}

std::shared_ptr<const TLAsset::Contents> AssetSource::contents(const Demuxer::Opened& opened) const {
    if (!opened.demuxer)
        return nullptr;
    const MediaInfo& info = opened.demuxer->info();
    // An unknown duration becomes indefinite rather than zero. A group is null when the media has
    // no stream of its type.
    auto contents = std::make_shared<TLAsset::Contents>(
        TLAsset::Contents{.duration = info.duration ? fromMicroseconds(*info.duration) : KNTime::indefinite(),
                          .metadata = makeMetadata(info),
                          .audibleGroup = makeGroup(info, AVMEDIA_TYPE_AUDIO),
                          .legibleGroup = makeGroup(info, AVMEDIA_TYPE_SUBTITLE),
                          .isComposable = info.isSeekable && !info.isStreaming && !info.isProtected,
                          .hasProtectedContent = info.isProtected,
                          .isCompatibleWithBeamcastVideo = !_url.isEmpty() && !info.isProtected,
                          .isStreaming = info.isStreaming});
    for (const auto& stream : info.streams)
        contents->tracks.push_back(makeTrack(info, *stream));
    for (const auto& chapter : info.chapters)
        contents->chapters.push_back(makeChapter(chapter));
    return contents;
}

// `isEnabled` follows the same rule as the default option of a group, so the two agree for a
// stream.
std::shared_ptr<TLAssetTrack> AssetSource::makeTrack(const MediaInfo& info, const StreamInfo& stream) const {
    TLAssetTrack::Properties properties{.mediaType = std::string(mediaTypeOf(stream)),
                                        .trackID = stream.trackID(),
                                        .isEnabled = playsByDefault(info, stream)};
    if (stream.type() == AVMEDIA_TYPE_VIDEO) {
        properties.naturalSize = stream.naturalSize();
        properties.preferredTransform = uprightTransform(stream);
        properties.nominalFrameRate = stream.frameRate;
        // Samples are looked up only where the media is local, can seek and is not streaming.
        if (isLocal() && info.isSeekable && !info.isStreaming)
            properties.sampleReader = makeSampleReader(stream.index);
    }
    return PNMake<TLAssetTrack>(std::move(properties));
}

TLSampleReader AssetSource::makeSampleReader(int streamIndex) const {
    // The function shares ownership of the index, so its copies all use the same one, and it lives
    // as long as the last of them.
    return [index = std::make_shared<SampleIndex>(*this, streamIndex)](const KNTime& time) {
        return index->samplesAround(time);
    };
}

bool AssetSource::isLocal() const {
    // One remote clip makes the whole composition remote. With no clips at all, `all_of` answers
    // true.
    const auto isFile = [](const TLComposition::Clip& clip) { return clip.url.isFileURL(); };
    return _url.isEmpty() ? std::ranges::all_of(_clips, isFile) : _url.isFileURL();
}
