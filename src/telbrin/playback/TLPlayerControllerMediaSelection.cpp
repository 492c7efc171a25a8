/*
 * Keeps the offered audio and caption options current and reads or changes the choice among them.
 * System notifications and a playable status trigger reloads, which wait for the asset's tracks,
 * build a list and hand it to a setter on the main thread. The choice itself is not stored here:
 * it is read from the item, and for captions it is combined with the system's display type, which
 * expresses Off and Auto. Only the display type to return to after captions were switched on is
 * kept.
 */
#include "telbrin/playback/TLPlayerController.h"

#include "platform/desktop/HZAudioSystem.h"
#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/media/assets/TLAsset.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>

namespace {
using DisplayType = SUCaptionAppearanceDisplayType;

// Gives null when the item has no asset; the list builders turn a missing group into an empty
// list.
std::shared_ptr<TLMediaSelectionGroup> groupOf(const TLPlayerItem& item, std::string_view characteristic) {
    return item.asset() ? item.asset()->mediaSelectionGroupForMediaCharacteristic(characteristic) : nullptr;
}

TLMediaSelectionOptions audioOptions(const TLPlayerItem& item) {
    const auto group = groupOf(item, TLMediaCharacteristicAudible);
    if (!group)
        return {};
    const bool hasAC3 = std::ranges::any_of(group->options(), [](const auto& option) { return TLIsAC3Only(*option); });
    // The audio system is waited for and asked only if the group has an option that is AC-3 only,
    // since && stops at the first false. If it does not load, compressed output counts as not
    // accepted.
    return TLOfferedAudioOptions(group->options(), hasAC3 && HZAudioSystem::waitUntilLoaded() &&
                                                       HZAudioSystem::anyOutputAcceptsCompressedAC3());
}

TLMediaSelectionOptions legibleOptions(const TLPlayerItem& item) {
    const auto group = groupOf(item, TLMediaCharacteristicLegible);
    if (!group)
        return {};
    // The selected option goes in as well, so the list can depend on the present choice. The
    // temporary behind get() lives until the call has returned.
    return TLOfferedLegibleOptions(group->options(), item.selectedMediaOption(group).get(),
                                   SUCaptionAppearance::prefersAccessibleCaptions());
}
} // namespace

void TLPlayerController::declareMediaSelectionKeys(PNKeys<Self>& keys) {
    keys.add("audioMediaSelectionOptions", &Self::audioMediaSelectionOptions, &Self::setAudioMediaSelectionOptions);
    keys.add("legibleMediaSelectionOptions", &Self::legibleMediaSelectionOptions,
             &Self::setLegibleMediaSelectionOptions);
    keys.add("hasAudioMediaSelectionOptions", &Self::hasAudioMediaSelectionOptions)
        .dependsOn("audioMediaSelectionOptions");
    keys.add("hasLegibleMediaSelectionOptions", &Self::hasLegibleMediaSelectionOptions)
        .dependsOn("legibleMediaSelectionOptions");
    keys.add("hasMediaSelectionOptions", &Self::hasMediaSelectionOptions)
        .dependsOn("hasAudioMediaSelectionOptions", "hasLegibleMediaSelectionOptions");
    // Depends on the list because an option that the list lacks is reported as null, so a new list
    // can change the answer.
    keys.add("currentAudioMediaSelectionOption", &Self::currentAudioMediaSelectionOption,
             &Self::setCurrentAudioMediaSelectionOption)
        .dependsOn("audioMediaSelectionOptions");
    keys.add("currentLegibleMediaSelectionOption", &Self::currentLegibleMediaSelectionOption,
             &Self::setCurrentLegibleMediaSelectionOption)
        .dependsOn("legibleMediaSelectionOptions");
    keys.add("savedCaptionAppearanceDisplayType", &Self::savedCaptionAppearanceDisplayType,
             &Self::setSavedCaptionAppearanceDisplayType);
    keys.action("toggleCaptions", &Self::toggleCaptions);
}

void TLPlayerController::startMediaSelection() {
    // Gives the first toggleCaptions something to return to when captions are already on at the
    // start.
    _selection.savedDisplayType = SUCaptionAppearance::displayType();

    // The observers are kept in _observations, and ifAlive guards the captured pointer, as the
    // notification center outlives the controller.
    const auto reloadOn = [this](std::string_view notification, void (Self::*reload)()) {
        _observations += PNNotificationCenter::defaultCenter().observeOnMainThread(
            notification, nullptr, ifAlive([this, reload](const PNNotification&) { (this->*reload)(); }));
    };
    reloadOn(PNCurrentLocaleDidChangeNotification, &Self::reloadOptions);
    reloadOn(kSUCaptionAppearanceSettingsChangedNotification, &Self::reloadLegibleOptions);
    reloadOn(kSUAudibleMediaSettingsChangedNotification, &Self::reloadAudioOptions);
    reloadOn(HZDefaultOutputDeviceDidChangeNotification, &Self::reloadAudioOptions);
    // An item has made its own first choice only when it is ready.
    _observations += observe("status", [this] {
        // The status also changes on failure or when the item goes away, and no lists are built
        // then.
        if (canPlay())
            reloadOptions();
    });
}

// The lists

void TLPlayerController::reloadOptions() {
    if (!PNAssertMainThread())
        return;
    reloadAudioOptions();
    reloadLegibleOptions();
}

void TLPlayerController::reloadAudioOptions() {
    if (!PNAssertMainThread())
        return;
    reloadOptionList(_selection.audio, audioOptions, &Self::setAudioMediaSelectionOptions);
}

void TLPlayerController::reloadLegibleOptions() {
    if (!PNAssertMainThread())
        return;
    reloadOptionList(_selection.legible, legibleOptions, &Self::setLegibleMediaSelectionOptions);
}

// Shared by both lists: build makes the options from an item and set publishes them. The list is
// captured by reference, which holds because it is a member of the controller that ifAlive guards.
void TLPlayerController::reloadOptionList(OptionList& list, TLMediaSelectionOptions (*build)(const TLPlayerItem&),
                                          void (Self::*set)(TLMediaSelectionOptions)) {
    // Lets only the latest reload through. If reload 8 starts while 7 is waiting, 7 finds the
    // count moved on and its options are dropped. Audio and captions count separately, so neither
    // cancels the other. The count advances before the asset is checked, so a pending result is
    // dropped even when there is no asset any more.
    const auto adopt = ifAlive([this, &list, set, reload = ++list.reloadCount](const TLMediaSelectionOptions& options) {
        if (reload == list.reloadCount)
            (this->*set)(options);
    });
    const auto asset = currentAsset();
    if (!asset)
        return;
    // The handler holds the item weakly, so a slow load does not keep a replaced item alive.
    asset->loadValuesAsynchronouslyForKeys({"tracks"}, [adopt, build, weakItem = std::weak_ptr(currentItem())] {
        const auto item = weakItem.lock();
        // Checks the item's own asset, since that is what the list is built from. The build runs
        // in this handler and only the adoption is left to the main queue.
        if (item && item->asset()->statusOfValueForKey("tracks") == TLKeyValueStatus::Loaded)
            PNQueue::main().async(std::bind_front(adopt, build(*item)));
    });
}

void TLPlayerController::setAudioMediaSelectionOptions(TLMediaSelectionOptions options) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "AudioMediaSelectionOptions: %@", TLLongObjectDesc(options));
    assign("audioMediaSelectionOptions", _selection.audio.options, std::move(options));
}

void TLPlayerController::setLegibleMediaSelectionOptions(TLMediaSelectionOptions options) {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this), "AudioMediaSelectionOptions: %@", TLLongObjectDesc(options));
    assign("legibleMediaSelectionOptions", _selection.legible.options, std::move(options));
}

// The choice

std::shared_ptr<TLMediaSelectionOption> TLPlayerController::selectedMediaOption(std::string_view characteristic) const {
    const auto item = currentItem();
    auto option = item ? item->selectedMediaOption(groupOf(*item, characteristic)) : nullptr;
    TLAuditedLogLevel(2, "Selected option: %@", TLLongObjectDesc(option));
    TLAuditedLogLevel(2, "  forMediaCharacteristic: %@", characteristic);
    return option;
}

void TLPlayerController::selectMediaOption(const std::shared_ptr<TLMediaSelectionOption>& option,
                                           std::string_view characteristic) {
    TLLogging::sharedLogging().currentLog().write(PNLogType::Default,
                                                  "mediaOption: %{public}@ mediaCharacteristic: %{public}@",
                                                  TLLongObjectDesc(option), characteristic);
    // The group is looked up in the current item's asset at the moment of the call, so the option
    // has to come from that asset too.
    if (const auto item = currentItem())
        item->selectMediaOption(option, groupOf(*item, characteristic));
}

std::shared_ptr<TLMediaSelectionOption> TLPlayerController::currentAudioMediaSelectionOption() const {
    const auto option = selectedMediaOption(TLMediaCharacteristicAudible);
    // An option that the item has selected but the list does not offer is reported as no
    // selection.
    return std::ranges::count(audioMediaSelectionOptions(), option) > 0 ? option : nullptr;
}

void TLPlayerController::setCurrentAudioMediaSelectionOption(const std::shared_ptr<TLMediaSelectionOption>& option) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("currentAudioMediaSelectionOption");
    selectMediaOption(option, TLMediaCharacteristicAudible);
}

std::shared_ptr<TLMediaSelectionOption> TLPlayerController::currentLegibleMediaSelectionOption() const {
    auto option = selectedMediaOption(TLMediaCharacteristicLegible);
    // An auxiliary option is reported as it is, and so is any selection when the player does not
    // choose by criteria. In the other cases the display type decides: under ForcedOnly the answer
    // is Off even if the item has a forced subtitle selected.
    if ((option && TLIsAuxiliary(*option)) || !_player || !_player->appliesMediaSelectionCriteriaAutomatically())
        return option;
    switch (SUCaptionAppearance::displayType()) {
    case DisplayType::ForcedOnly: return TLMediaSelectionOffOption();
    case DisplayType::Automatic: return TLMediaSelectionAutoOption();
    // Captions are always shown, so the item's own selection is the answer.
    case DisplayType::AlwaysOn: break;
    }
    return option;
}

void TLPlayerController::setCurrentLegibleMediaSelectionOption(const std::shared_ptr<TLMediaSelectionOption>& option) {
    if (!PNAssertMainThread())
        return;
    auto change = changing("currentLegibleMediaSelectionOption");
    // Off and Auto are markers compared by address. They have to be caught before
    // selectMediaOption, since they stand for a display type and not for an option in the item's
    // group.
    if (option == TLMediaSelectionOffOption())
        return selectLegibleOptionAutomatically(DisplayType::ForcedOnly);
    if (option == TLMediaSelectionAutoOption())
        return selectLegibleOptionAutomatically(DisplayType::Automatic);

    selectMediaOption(option, TLMediaCharacteristicLegible);
    // Clearing the selection or picking forced subtitles is no wish for captions in general, so
    // the system settings stay as they are.
    if (!option || option->hasMediaCharacteristic(TLMediaCharacteristicContainsOnlyForcedSubtitles))
        return;
    const std::string& language = option->extendedLanguageTag();
    // "und" is the standard tag for an undetermined language.
    SUCaptionAppearance::addSelectedLanguage(language.empty() ? "und" : language);
    // Without this the getter would go on answering Off or Auto, whatever option was just
    // selected.
    SUCaptionAppearance::setDisplayType(DisplayType::AlwaysOn);
}

// The display type is set first, so that the item makes its choice under the new one.
void TLPlayerController::selectLegibleOptionAutomatically(DisplayType displayType) {
    TLAuditedLogProem(this);
    SUCaptionAppearance::setDisplayType(displayType);
    if (const auto item = currentItem())
        item->selectMediaOptionAutomatically(groupOf(*item, TLMediaCharacteristicLegible));
}

void TLPlayerController::toggleCaptions() {
    if (!PNAssertMainThread())
        return;
    // Held to the end of the method, so it spans both the early return and the way through
    // selectLegibleOptionAutomatically.
    auto change = changing("currentLegibleMediaSelectionOption");
    if (const DisplayType type = SUCaptionAppearance::displayType(); type != DisplayType::AlwaysOn) {
        // Remembers the way back: Automatic, then on, then Automatic again.
        setSavedCaptionAppearanceDisplayType(type);
        SUCaptionAppearance::setDisplayType(DisplayType::AlwaysOn);
        return;
    }
    // The item chooses again in both cases, or subtitles that were picked by hand would stay.
    const bool wasAutomatic = _selection.savedDisplayType == DisplayType::Automatic;
    // A saved type of AlwaysOn, possible when captions were on from the start, also leads to
    // ForcedOnly; otherwise the toggle would not switch them off.
    selectLegibleOptionAutomatically(wasAutomatic ? DisplayType::Automatic : DisplayType::ForcedOnly);
}

void TLPlayerController::setSavedCaptionAppearanceDisplayType(DisplayType type) {
    if (!PNAssertMainThread())
        return;
    assign("savedCaptionAppearanceDisplayType", _selection.savedDisplayType, type);
}
