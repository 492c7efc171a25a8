#include "telbrin/playback/TLMediaSelection.h"

#include "platform/media/assets/TLMediaSelectionGroup.h"
#include "platform/runtime/PNLocale.h"
#include "telbrin/utilities/TLBundle.h"
#include "telbrin/utilities/TLLogging.h"

#include <algorithm>
#include <set>

namespace {
using Option = TLMediaSelectionOption;

/// Stable, and safe with an order that is not transitive, as one by display names need not be.
template <class Compare>
void insertionSort(TLMediaSelectionOptions& options, Compare compare) {
    for (std::size_t i = 1; i < options.size(); ++i) {
        for (std::size_t j = i; j > 0 && compare(*options[j - 1], *options[j]) > 0; --j)
            std::swap(options[j - 1], options[j]);
    }
}

int audioRank(const Option& option) {
    if (TLIsAuxiliary(option))
        return 2;
    return option.hasMediaCharacteristic(TLMediaCharacteristicDescribesVideoForAccessibility) ? 1 : 0;
}

int compareAudio(const Option& a, const Option& b) {
    const int byLanguage = TLLanguageCompare(a, b);
    return byLanguage != 0 ? byLanguage : audioRank(a) - audioRank(b);
}

int legibleRank(const Option& option, bool prefersAccessibleCaptions) {
    if (TLIsAuxiliary(option))
        return 5;
    if (TLIsEasyReader(option))
        return 4;
    if (TLIsSDH(option))
        return 1;
    if (TLIsCC(option))
        return 2;
    return prefersAccessibleCaptions ? 3 : 0;
}

int compareLegible(const Option& a, const Option& b, bool prefersAccessibleCaptions) {
    const auto sortsLast = [](const Option& option) { return TLIsCC(option) && option.extendedLanguageTag().empty(); };
    if (sortsLast(a) || sortsLast(b))
        return int(sortsLast(a)) - int(sortsLast(b));
    if (const int byLanguage = TLLanguageCompare(a, b))
        return byLanguage;
    return legibleRank(a, prefersAccessibleCaptions) - legibleRank(b, prefersAccessibleCaptions);
}

/// Forced subtitles show by themselves, so they are a choice only when they are something extra.
TLMediaSelectionOptions withoutForcedSubtitles(TLMediaSelectionOptions options) {
    const auto isChoice = [](const auto& option) {
        return !option->hasMediaCharacteristic(TLMediaCharacteristicContainsOnlyForcedSubtitles);
    };
    std::erase_if(options, [&](const auto& option) { return !isChoice(option) && !TLIsAuxiliary(*option); });
    std::ranges::stable_partition(options, isChoice);
    return options;
}

TLMediaSelectionOptions withoutNearDuplicates(const TLMediaSelectionOptions& sorted, const Option* selected) {
    TLMediaSelectionOptions result;
    std::set<std::string> languages;
    std::set<std::string> captionLanguages;
    for (const auto& option : sorted) {
        const std::string& tag = option->extendedLanguageTag();
        if (!tag.empty() && TLIsMain(*option)) {
            const bool isFirst = languages.insert(tag).second;
            const bool isFirstCaption = TLIsCC(*option) && captionLanguages.insert(tag).second;
            if (!isFirst && !isFirstCaption && option.get() != selected)
                continue;
        }
        result.push_back(option);
    }
    return result;
}
} // namespace

const std::shared_ptr<Option>& TLMediaSelectionOffOption() {
    static const auto& option = *new std::shared_ptr(PNMake<Option>());
    return option;
}

const std::shared_ptr<Option>& TLMediaSelectionAutoOption() {
    static const auto& option = *new std::shared_ptr(PNMake<Option>());
    return option;
}

std::string TLLocalizedDisplayName(const Option& option) {
    if (&option == TLMediaSelectionOffOption().get())
        return TLLocalizedString("MEDIA_SELECTION_OPTION_OFF_TITLE");
    if (&option == TLMediaSelectionAutoOption().get())
        return TLLocalizedString("MEDIA_SELECTION_OPTION_AUTO_TITLE");
    return option.displayName();
}

std::string TLShortLocalizedDisplayName(const Option& option) {
    if (&option == TLMediaSelectionAutoOption().get())
        return TLLocalizedString("KEYRAIL_MEDIA_SELECTION_OPTION_AUTO_TITLE");
    return TLLocalizedDisplayName(option);
}

bool TLIsAC3Only(const Option& option) {
    return !option.mediaSubTypes().empty() && std::ranges::all_of(option.mediaSubTypes(), [](std::uint32_t code) {
        return code == TLFourCharacterCode("ac-3") || code == TLFourCharacterCode("pac3");
    });
}

bool TLIsSDH(const Option& option) {
    return option.hasMediaCharacteristic(TLMediaCharacteristicTranscribesSpokenDialogForAccessibility) &&
           option.hasMediaCharacteristic(TLMediaCharacteristicDescribesMusicAndSoundForAccessibility);
}

bool TLIsCC(const Option& option) {
    return option.mediaType() == TLMediaTypeClosedCaption;
}

bool TLIsEasyReader(const Option& option) {
    return option.hasMediaCharacteristic(TLMediaCharacteristicEasyToRead);
}

bool TLIsAuxiliary(const Option& option) {
    return option.hasMediaCharacteristic(TLMediaCharacteristicIsAuxiliaryContent);
}

bool TLIsMain(const Option& option) {
    return !TLIsEasyReader(option) && !TLIsAuxiliary(option);
}

int TLLanguageCompare(const Option& a, const Option& b) {
    const std::string languageA = PNLocale::canonicalLanguageIdentifier(a.extendedLanguageTag());
    const std::string languageB = PNLocale::canonicalLanguageIdentifier(b.extendedLanguageTag());
    if (!languageA.empty() && languageA == languageB)
        return 0;

    const PNLocale user = PNLocale::currentLocale();
    const auto isUsers = [&](const std::string& language) {
        return language == user.languageCode() || language == user.localeIdentifier();
    };
    if (isUsers(languageA) != isUsers(languageB))
        return isUsers(languageA) ? -1 : 1;
    return PNLocale::localizedCaseInsensitiveCompare(a.displayName(), b.displayName());
}

TLMediaSelectionOptions TLOfferedAudioOptions(TLMediaSelectionOptions options, bool canPassThroughAC3) {
    options = TLMediaSelectionGroup::playableMediaSelectionOptionsFromArray(std::move(options));
    TLAuditedLog("audibleOptions: %@", TLLongObjectDesc(options));
    insertionSort(options, compareAudio);
    if (!canPassThroughAC3)
        std::erase_if(options, [](const auto& option) { return TLIsAC3Only(*option); });
    TLAuditedLog("filteredOptions: %@", TLLongObjectDesc(options));
    return options;
}

TLMediaSelectionOptions TLOfferedLegibleOptions(TLMediaSelectionOptions options, const Option* selected,
                                                bool prefersAccessibleCaptions) {
    options = withoutForcedSubtitles(TLMediaSelectionGroup::playableMediaSelectionOptionsFromArray(std::move(options)));
    TLAuditedLog("legibleOptions: %@", TLLongObjectDesc(options));
    insertionSort(options,
                  [&](const Option& a, const Option& b) { return compareLegible(a, b, prefersAccessibleCaptions); });
    options = withoutNearDuplicates(options, selected);
    TLAuditedLog("filtereLegibleList: %@", TLLongObjectDesc(options));
    if (!options.empty())
        options.insert(options.begin(), {TLMediaSelectionOffOption(), TLMediaSelectionAutoOption()});
    return options;
}
