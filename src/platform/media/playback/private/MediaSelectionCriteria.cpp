/*
 * Ranks the playable options of a group by the user's wishes and picks the lowest rank. Sound is
 * chosen by its languages, and the sound that plays then helps to decide whether full subtitles
 * are shown or only forced ones.
 */
#include "platform/media/playback/private/MediaSelectionCriteria.h"

#include "platform/runtime/PNLocale.h"

#include <algorithm>
#include <tuple>

namespace {

using Option = TLMediaSelectionOption;

// Both the option's tag and the entries of the list pass through this, so regional variants of one
// language match. An untagged option counts as "und".
std::string languageOf(const std::string& tag) {
    return tag.empty() ? "und" : PNLocale(tag).languageCode();
}

/// The place of the option's language in the list; behind all of them when it is not there.
std::size_t languageRank(const Option& option, const std::vector<std::string>& languages) {
    const auto match = std::ranges::find(languages, languageOf(option.extendedLanguageTag()), languageOf);
    return static_cast<std::size_t>(match - languages.begin());
}

bool isForced(const Option& option) {
    return option.hasMediaCharacteristic(TLMediaCharacteristicContainsOnlyForcedSubtitles);
}

bool isAuxiliary(const Option& option) {
    return option.hasMediaCharacteristic(TLMediaCharacteristicIsAuxiliaryContent);
}

/// The playable option that `isEligible` and has the lowest `rank`; among equals the default one, or the first.
template <class Eligible, class Rank>
std::shared_ptr<Option> choose(const TLMediaSelectionGroup& group, Eligible isEligible, Rank rank) {
    auto options = TLMediaSelectionGroup::playableMediaSelectionOptionsFromArray(group.options());
    std::erase_if(options, [&](const auto& option) { return !isEligible(*option); });
    // Pairs compare their rank first. The default option gives false, which sorts before true, so
    // it wins a tie; `min_element` otherwise keeps the first.
    const auto best = std::ranges::min_element(
        options, {}, [&](const auto& option) { return std::pair(rank(*option), option != group.defaultOption()); });
    return best == options.end() ? nullptr : *best;
}

} // namespace

MediaSelectionCriteria MediaSelectionCriteria::ofUser() {
    MediaSelectionCriteria criteria{
        PNLocale::preferredLanguages(), SUCaptionAppearance::selectedLanguages(), SUCaptionAppearance::displayType(),
        SUCaptionAppearance::prefersAccessibleCaptions(), SUCaptionAppearance::prefersAudioDescriptions()};
    // The general languages serve as a fallback: subtitles in {fr} and languages {de, en} give
    // {fr, de, en}. A repeated language does no harm, as the search stops at its first place.
    std::ranges::copy(criteria.languages, std::back_inserter(criteria.subtitleLanguages));
    return criteria;
}

std::shared_ptr<Option> MediaSelectionCriteria::chooseSound(const TLMediaSelectionGroup& group) const {
    const auto rank = [&](const Option& option) {
        const bool describes = option.hasMediaCharacteristic(TLMediaCharacteristicDescribesVideoForAccessibility);
        // Earlier fields outweigh later ones. With languages {de, en}, an English main track ranks
        // (false, 1, ...) and beats a German commentary at (true, 0, ...). Audio descriptions are
        // not set back for being auxiliary.
        return std::tuple(isAuxiliary(option) && !describes, languageRank(option, languages),
                          describes != prefersAudioDescriptions);
    };
    const auto isAny = [](const Option&) { return true; };
    return choose(group, isAny, rank);
}

std::shared_ptr<Option> MediaSelectionCriteria::chooseSubtitles(const TLMediaSelectionGroup& group,
                                                                const Option* sound) const {
    const bool isSoundLanguageKnown = sound && !sound->extendedLanguageTag().empty();
    const bool isSoundForeign = isSoundLanguageKnown && languageRank(*sound, languages) == languages.size();
    const bool isAlwaysOn = displayType == SUCaptionAppearanceDisplayType::AlwaysOn;
    const auto rank = [&](const Option& option) {
        const bool isAccessible =
            option.hasMediaCharacteristic(TLMediaCharacteristicDescribesMusicAndSoundForAccessibility);
        return std::tuple(isAuxiliary(option), languageRank(option, subtitleLanguages),
                          isAccessible != prefersAccessibleCaptions);
    };

    // Automatic shows full subtitles only for sound in a known language outside the user's list,
    // and only in a listed language. AlwaysOn takes any language. When nothing suits, the forced
    // ones below still get their chance.
    if (isAlwaysOn || (displayType == SUCaptionAppearanceDisplayType::Automatic && isSoundForeign)) {
        const auto isWanted = [&](const Option& option) {
            return !isForced(option) &&
                   (isAlwaysOn || languageRank(option, subtitleLanguages) < subtitleLanguages.size());
        };
        if (auto option = choose(group, isWanted, rank))
            return option;
    }

    // Forced subtitles translate the odd foreign line of the sound that they belong to.
    const auto belongsToSound = [&](const Option& option) {
        // In a list of one language, rank 0 means a match and 1 means none. `sound` is
        // dereferenced only when its language is known, which implies that it is not null.
        return isForced(option) && !isAuxiliary(option) &&
               (!isSoundLanguageKnown || languageRank(option, {sound->extendedLanguageTag()}) == 0);
    };
    return choose(group, belongsToSound, rank);
}
