/*
 * Adapts the controller to two kinds of strip, Keyrail and Keyband. Media selection options go out
 * wrapped in strip options that carry the original as their represented object, and a chosen
 * wrapper is unwrapped again before the controller's own selection is set. For Keyrail it also
 * passes requests for thumbnails and audio samples to generators, provided the asset is a file.
 * The Keyband requests are answered at once with empty results.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/media/assets/TLURLAsset.h"
#include "telbrin/previews/TLThumbnailGenerator.h"

namespace {
using MediaOption = std::shared_ptr<TLMediaSelectionOption>;

// A null option has no title, which differs from an empty one.
std::optional<std::string> titleOf(const MediaOption& option) {
    return option ? std::optional(TLShortLocalizedDisplayName(*option)) : std::nullopt;
}

// Off and Auto are recognized as the very objects those functions return, since shared pointers
// compare by address. An equal copy would count as Regular.
TLKeyrailMediaSelectionOptionType typeOf(const MediaOption& option) {
    using enum TLKeyrailMediaSelectionOptionType;
    if (option == TLMediaSelectionOffOption())
        return Off;
    return option == TLMediaSelectionAutoOption() ? Auto : Regular;
}

// Makes a new wrapper on each call, so two reads of the same option give two objects; compare what
// they represent instead. A null option still gets a wrapper, without a title and representing
// nothing.
TLKeyrailOption keyrailOption(const MediaOption& option) {
    auto wrapper = PNMake<TLKeyrailMediaSelectionOption>(titleOf(option), typeOf(option));
    wrapper->setRepresentedObject(option);
    return wrapper;
}

// Unlike the Keyrail wrapper this one is given no type, so Off and Auto are told apart by title or
// represented object.
TLKeybandOption keybandOption(const MediaOption& option) {
    auto wrapper = PNMake<TLKeybandMediaSelectionOption>(titleOf(option));
    wrapper->setRepresentedObject(option);
    return wrapper;
}

// The wrapping function decides the strip type. The wrappers keep the order and number of the
// options, so an index in one list holds for the other.
template <class StripOption>
std::vector<StripOption> wrapAll(const TLMediaSelectionOptions& options, StripOption (*wrap)(const MediaOption&)) {
    std::vector<StripOption> wrappers;
    for (const MediaOption& option : options)
        wrappers.push_back(wrap(option));
    return wrappers;
}

// Null for a missing wrapper, for one that represents nothing, and for one that represents some
// other kind of object.
MediaOption unwrap(const TLStripMediaSelectionOption* option) {
    return option ? std::dynamic_pointer_cast<TLMediaSelectionOption>(option->representedObject()) : nullptr;
}

// Null unless the asset has a file URL, so a missing or remote asset gets no previews.
std::shared_ptr<TLURLAsset> asFile(const std::shared_ptr<TLAsset>& asset) {
    const auto urlAsset = std::dynamic_pointer_cast<TLURLAsset>(asset);
    return urlAsset && urlAsset->URL().isFileURL() ? urlAsset : nullptr;
}
} // namespace

void TLPlayerController::declareStripKeys(PNKeys<Self>& keys) {
    // Both strips share the same getters, and just the key names differ, as in
    // "hasAudioKeybandMediaSelectionOptions". The name has to be a std::string, because two
    // character literals cannot be joined with +.
    for (const std::string name : {"Keyrail", "Keyband"}) {
        keys.add("canBegin" + name + "Scrubbing", &Self::canBeginKeyrailScrubbing).dependsOn("scrubbing");
        keys.add("has" + name + "MediaSelectionOptions", &Self::hasMediaSelectionOptions)
            .dependsOn("hasMediaSelectionOptions");
        keys.add("hasAudio" + name + "MediaSelectionOptions", &Self::hasAudioMediaSelectionOptions)
            .dependsOn("audioMediaSelectionOptions");
        keys.add("hasLegible" + name + "MediaSelectionOptions", &Self::hasLegibleMediaSelectionOptions)
            .dependsOn("legibleMediaSelectionOptions");
    }

    keys.add("audioKeyrailMediaSelectionOptions", &Self::audioKeyrailMediaSelectionOptions)
        .dependsOn("audioMediaSelectionOptions");
    keys.add("legibleKeyrailMediaSelectionOptions", &Self::legibleKeyrailMediaSelectionOptions)
        .dependsOn("legibleMediaSelectionOptions");
    // Setting this key changes the controller's own selection, and the dependency then tells
    // observers of both strips, whichever of them made the choice.
    keys.add("currentAudioKeyrailMediaSelectionOption", &Self::currentAudioKeyrailMediaSelectionOption,
             &Self::setCurrentAudioKeyrailMediaSelectionOption)
        .dependsOn("currentAudioMediaSelectionOption");
    keys.add("currentLegibleKeyrailMediaSelectionOption", &Self::currentLegibleKeyrailMediaSelectionOption,
             &Self::setCurrentLegibleKeyrailMediaSelectionOption)
        .dependsOn("currentLegibleMediaSelectionOption");

    keys.add("audioKeybandMediaSelectionOptions", &Self::audioKeybandMediaSelectionOptions)
        .dependsOn("audioMediaSelectionOptions");
    keys.add("legibleKeybandMediaSelectionOptions", &Self::legibleKeybandMediaSelectionOptions)
        .dependsOn("legibleMediaSelectionOptions");
    keys.add("currentAudioKeybandMediaSelectionOption", &Self::currentAudioKeybandMediaSelectionOption,
             &Self::setCurrentAudioKeybandMediaSelectionOption)
        .dependsOn("currentAudioMediaSelectionOption");
    keys.add("currentLegibleKeybandMediaSelectionOption", &Self::currentLegibleKeybandMediaSelectionOption,
             &Self::setCurrentLegibleKeybandMediaSelectionOption)
        .dependsOn("currentLegibleMediaSelectionOption");
}

// Previews

void TLPlayerController::generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                                           TLThumbnailRequestType type, TLThumbnailHandler handler) {
    // Without a file the handler is called before this method returns, so a caller must be ready
    // for the answer at that point.
    const auto asset = asFile(currentAsset());
    if (!asset)
        return handler({}, true);
    // The generator gets the start and length of the content within the end times, not the whole
    // asset.
    _keyrailGenerators.thumbnailGenerator().generateThumbnailsForAsset(
        asset, minTime(), contentDurationWithinEndTimes(), std::move(times), tolerance, size, type, std::move(handler));
}

// Requests made here count as Scrubber requests, the type that the cancelling method without a
// parameter stops.
void TLPlayerController::generateKeyrailThumbnailsForTimes(std::vector<double> times, double tolerance, DWSize size,
                                                           TLThumbnailHandler handler) {
    generateKeyrailThumbnailsForTimes(std::move(times), tolerance, size, TLThumbnailRequestType::Scrubber,
                                      std::move(handler));
}

void TLPlayerController::generateKeyrailAudioAmplitudeSamples(std::int64_t count, TLAmplitudeSamplesHandler handler) {
    const auto asset = asFile(currentAsset());
    // As with the thumbnails, an asset that is no file gets its empty answer before the method
    // returns.
    if (!asset)
        return handler({});
    _keyrailGenerators.waveformGenerator().generateAudioAmplitudeSamplesForAsset(
        asset, minTime(), contentDurationWithinEndTimes(), count, std::move(handler));
}

void TLPlayerController::cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestType(TLThumbnailRequestType type) {
    _keyrailGenerators.cancel(type);
}

void TLPlayerController::cancelThumbnailAndAudioAmplitudeSampleGeneration() {
    _keyrailGenerators.cancel(TLThumbnailRequestType::Scrubber);
}

// The completion is still called, at once and with no thumbnails, so a caller that waits for it is
// not left hanging. The times, size and type have no effect.
void TLPlayerController::generateKeybandThumbnailsForTimes(std::vector<double>, DWSize, TLThumbnailRequestType,
                                                           TLKeybandThumbnailCompletion completion) {
    completion({}, nullptr);
}

void TLPlayerController::generateKeybandThumbnailsForTimes(std::vector<double>, DWSize,
                                                           TLKeybandThumbnailCompletion completion) {
    completion({}, nullptr);
}

// Gives an empty answer at once, whatever the count.
void TLPlayerController::generateKeybandAudioAmplitudeSamples(std::int64_t, TLAmplitudeSamplesHandler handler) {
    handler({});
}

void TLPlayerController::cancelThumbnailAndAudioAmplitudeSampleGenerationForRequestTypeLegacy(
    TLThumbnailRequestType type) {
    // Reaches the Keyband generators alone; requests made for Keyrail go on.
    _keybandGenerators.cancel(type);
}

// Media selection

void TLPlayerController::selectAudioStripOption(const TLStripMediaSelectionOption* option) {
    // An option that cannot be unwrapped leaves the selection as it was. To switch audio off, a
    // strip therefore passes the wrapper of the Off option and not null.
    if (const MediaOption mediaOption = unwrap(option))
        setCurrentAudioMediaSelectionOption(mediaOption);
}

void TLPlayerController::selectLegibleStripOption(const TLStripMediaSelectionOption* option) {
    // Null changes nothing here either, so subtitles are not switched off by clearing the key.
    if (const MediaOption mediaOption = unwrap(option))
        setCurrentLegibleMediaSelectionOption(mediaOption);
}

TLKeyrailMediaSelectionOptions TLPlayerController::audioKeyrailMediaSelectionOptions() const {
    return wrapAll(audioMediaSelectionOptions(), keyrailOption);
}

// With nothing selected this is a wrapper without a title, not null. Setting that wrapper back has
// no effect, as it unwraps to null.
TLKeyrailOption TLPlayerController::currentAudioKeyrailMediaSelectionOption() const {
    return keyrailOption(currentAudioMediaSelectionOption());
}

// Passes a plain pointer to the common base, so both strips can use the same selecting method. The
// pointer is needed just for the length of the call.
void TLPlayerController::setCurrentAudioKeyrailMediaSelectionOption(const TLKeyrailOption& option) {
    selectAudioStripOption(option.get());
}

TLKeyrailMediaSelectionOptions TLPlayerController::legibleKeyrailMediaSelectionOptions() const {
    return wrapAll(legibleMediaSelectionOptions(), keyrailOption);
}

TLKeyrailOption TLPlayerController::currentLegibleKeyrailMediaSelectionOption() const {
    return keyrailOption(currentLegibleMediaSelectionOption());
}

void TLPlayerController::setCurrentLegibleKeyrailMediaSelectionOption(const TLKeyrailOption& option) {
    selectLegibleStripOption(option.get());
}

// Wraps the same list as audioKeyrailMediaSelectionOptions(), so both strips offer the same
// choices in the same order.
TLKeybandMediaSelectionOptions TLPlayerController::audioKeybandMediaSelectionOptions() const {
    return wrapAll(audioMediaSelectionOptions(), keybandOption);
}

TLKeybandOption TLPlayerController::currentAudioKeybandMediaSelectionOption() const {
    return keybandOption(currentAudioMediaSelectionOption());
}

void TLPlayerController::setCurrentAudioKeybandMediaSelectionOption(const TLKeybandOption& option) {
    selectAudioStripOption(option.get());
}

TLKeybandMediaSelectionOptions TLPlayerController::legibleKeybandMediaSelectionOptions() const {
    return wrapAll(legibleMediaSelectionOptions(), keybandOption);
}

TLKeybandOption TLPlayerController::currentLegibleKeybandMediaSelectionOption() const {
    return keybandOption(currentLegibleMediaSelectionOption());
}

// Ends in the same controller selection as the Keyrail setter, so a choice on one strip becomes
// the current one on the other.
void TLPlayerController::setCurrentLegibleKeybandMediaSelectionOption(const TLKeybandOption& option) {
    selectLegibleStripOption(option.get());
}
