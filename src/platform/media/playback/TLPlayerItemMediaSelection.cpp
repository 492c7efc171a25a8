/*
 * Chooses the sound and the subtitles of an item, either by the user's preferences or as a caller
 * asked. Both setters and the preference notifications end in `updateMediaSelection`, which
 * refreshes the groups from the asset, fills in the automatic choices and calls `applySettings`. A
 * choice made by hand clears `isAutomatic`, and so survives later changes of preference.
 */
#include "platform/media/playback/TLPlayerItem.h"

#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/media/assets/TLAsset.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/media/playback/private/MediaSelectionCriteria.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNNotificationCenter.h"

#include <algorithm>

std::shared_ptr<TLMediaSelectionOption>
TLPlayerItem::selectedMediaOption(const std::shared_ptr<TLMediaSelectionGroup>& group) const {
    std::lock_guard lock(_mutex);
    if (!group)
        return nullptr;
    return group == _audible.group ? _audible.option : group == _legible.group ? _legible.option : nullptr;
}

void TLPlayerItem::selectMediaOption(std::shared_ptr<TLMediaSelectionOption> option,
                                     const std::shared_ptr<TLMediaSelectionGroup>& group) {
    if (!PNAssertMainThread())
        return;
    Selection* selection = selectionForGroup(group);
    // A null option is accepted for subtitles and refused for sound. A group that is not the
    // item's own yields no selection, and that holds for every group until the asset's tracks have
    // loaded.
    if (!selection || (option ? std::ranges::count(group->options(), option) == 0 : selection == &_audible))
        return;
    {
        // Taken only now, because `selectionForGroup` locks the same mutex, which is not
        // recursive. The scope ends before `updateMediaSelection`, which locks it again.
        std::lock_guard lock(_mutex);
        *selection = {group, std::move(option), false};
    }
    updateMediaSelection();
}

void TLPlayerItem::selectMediaOptionAutomatically(const std::shared_ptr<TLMediaSelectionGroup>& group) {
    if (!PNAssertMainThread())
        return;
    if (Selection* selection = selectionForGroup(group)) {
        selection->isAutomatic = true;
        updateMediaSelection();
    }
}

void TLPlayerItem::startSelectingMedia() {
    updateMediaSelection();
    for (const auto name : {kSUCaptionAppearanceSettingsChangedNotification, kSUAudibleMediaSettingsChangedNotification,
                            PNCurrentLocaleDidChangeNotification}) {
        _preferenceObservations += PNNotificationCenter::defaultCenter().observeOnMainThread(
            name, nullptr, ifAlive([this](const PNNotification&) { updateMediaSelection(); }));
    }
}

TLPlayerItem::Selection* TLPlayerItem::selectionForGroup(const std::shared_ptr<TLMediaSelectionGroup>& group) {
    findMediaSelectionGroups();
    // Without the null test, a null group would match `_audible` while that has no group yet.
    return !group ? nullptr : group == _audible.group ? &_audible : group == _legible.group ? &_legible : nullptr;
}

void TLPlayerItem::findMediaSelectionGroups() {
    if (!_asset || _asset->statusOfValueForKey("tracks") != TLKeyValueStatus::Loaded)
        return;
    auto audible = _asset->mediaSelectionGroupForMediaCharacteristic(TLMediaCharacteristicAudible);
    auto legible = _asset->mediaSelectionGroupForMediaCharacteristic(TLMediaCharacteristicLegible);
    std::lock_guard lock(_mutex);
    _audible.group = std::move(audible);
    _legible.group = std::move(legible);
}

void TLPlayerItem::updateMediaSelection() {
    findMediaSelectionGroups();
    // An item without a player follows the user's preferences.
    const bool appliesCriteria = !_player || _player->appliesMediaSelectionCriteriaAutomatically();
    const auto criteria = appliesCriteria ? MediaSelectionCriteria::ofUser() : MediaSelectionCriteria();
    {
        std::lock_guard lock(_mutex);
        if (_audible.group && _audible.isAutomatic)
            _audible.option = criteria.chooseSound(*_audible.group);
        // Sound is settled first, since the choice of subtitles takes the chosen sound into
        // account.
        if (_legible.group && _legible.isAutomatic)
            _legible.option = criteria.chooseSubtitles(*_legible.group, _audible.option.get());
    }
    applySettings();
}
