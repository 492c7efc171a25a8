/*
 * Checks which sound and which subtitles are chosen from the user's languages and caption
 * settings. The first test asks the selection criteria directly, on groups built by hand; the
 * sound is chosen first because the choice of subtitles takes it as an input. The second test
 * drives a player's item through the shared settings and shows when an explicit selection outranks
 * them.
 */
#include "platform/media/assets/TLAsset.h"
#include "platform/media/playback/private/MediaSelectionCriteria.h"
#include "platform/runtime/PNLocale.h"
#include "platform/runtime/PNScope.h"
#include "support/media/WatchedPlayer.h"

#include <gtest/gtest.h>

using enum SUCaptionAppearanceDisplayType;

namespace {

std::shared_ptr<TLMediaSelectionOption> option(const char* name, const char* language,
                                               std::vector<std::string_view> characteristics = {}) {
    return PNMake<TLMediaSelectionOption>(TLMediaSelectionOption::Properties{
        .displayName = name, .extendedLanguageTag = language, .characteristics = std::move(characteristics)});
}

} // namespace

TEST(MediaSelection, TheUsersWishesChooseSoundAndSubtitles) {
    const TLMediaSelectionOptions sounds{
        option("commentary", "en", {TLMediaCharacteristicIsAuxiliaryContent}), option("English", "en"),
        option("described", "en", {TLMediaCharacteristicDescribesVideoForAccessibility}), option("French", "fr")};
    // The second argument makes French the default option. Since no case asks for French, "French"
    // in a result means that no wish for sound was met.
    const auto audible = PNMake<TLMediaSelectionGroup>(sounds, sounds.back());
    const auto legible = PNMake<TLMediaSelectionGroup>(TLMediaSelectionOptions{
        option("forced", "en", {TLMediaCharacteristicContainsOnlyForcedSubtitles}), option("English", "en"),
        option("SDH", "en", {TLMediaCharacteristicDescribesMusicAndSoundForAccessibility}), option("German", "de")});

    // Under Automatic, subtitles in the language of the sound shrink to the forced ones: "en-GB"
    // matches both "en" groups and gives "English, forced", while "de" finds no German sound and
    // so gets full German subtitles. For "ja", which matches nothing, only AlwaysOn falls back to
    // English.
    const struct {
        MediaSelectionCriteria criteria;
        std::string choice;
    } cases[] = {
        {{}, "French, none"},
        {{{"en-GB"}, {"en-GB"}, Automatic}, "English, forced"},
        {{{"de"}, {"de"}, Automatic}, "French, German"},
        {{{"de"}, {"de"}, ForcedOnly}, "French, none"},
        {{{"ja"}, {"ja"}, Automatic}, "French, none"},
        {{{"ja"}, {"ja"}, AlwaysOn}, "French, English"},
        {{{"en"}, {"de", "en"}, AlwaysOn}, "English, German"},
        {{{"en"}, {"en"}, AlwaysOn, true, true}, "described, SDH"},
    };
    for (const auto& [criteria, choice] : cases) {
        const auto sound = criteria.chooseSound(*audible);
        const auto subtitles = criteria.chooseSubtitles(*legible, sound.get());
        EXPECT_EQ(sound->displayName() + ", " + (subtitles ? subtitles->displayName() : "none"), choice);
    }
}

TEST(MediaSelection, AnItemFollowsThePreferencesUntilAnOptionIsSelected) {
    PNLocale::setPreferredLanguages({"fr"});
    // Both settings are static and would outlive the test, so they are put back even when an
    // ASSERT returns early.
    PNScopeExit restore([] {
        PNLocale::setPreferredLanguages({});
        SUCaptionAppearance::setDisplayType(Automatic);
    });
    WatchedPlayer watched(Fixture::Feature);
    ASSERT_TRUE(watched.waitUntilReady());
    const auto group = [&](auto kind) {
        return watched.item->asset()->mediaSelectionGroupForMediaCharacteristic(kind);
    };
    const auto language = [&](auto kind) {
        const auto selected = watched.item->selectedMediaOption(group(kind));
        return selected ? selected->extendedLanguageTag() : "none";
    };
    EXPECT_EQ(language(TLMediaCharacteristicAudible), "fr");
    EXPECT_EQ(language(TLMediaCharacteristicLegible), "none");

    SUCaptionAppearance::setDisplayType(AlwaysOn);
    EXPECT_EQ(language(TLMediaCharacteristicLegible), "fr");
    // From here the explicit choice holds: ForcedOnly leaves "en" in place, and gives "none" only
    // after the item is told to select automatically again.
    watched.select(TLMediaCharacteristicLegible, "en");
    SUCaptionAppearance::setDisplayType(ForcedOnly);
    EXPECT_EQ(language(TLMediaCharacteristicLegible), "en");
    watched.item->selectMediaOptionAutomatically(group(TLMediaCharacteristicLegible));
    EXPECT_EQ(language(TLMediaCharacteristicLegible), "none");
}
