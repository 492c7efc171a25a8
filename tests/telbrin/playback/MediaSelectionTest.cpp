/*
 * Checks which audio and subtitle options are offered, in what order, and how a choice acts on the
 * item and on the user's caption preferences. Some tests call the functions that build the lists
 * directly, and others go through the controller, which fills its lists after an item is loaded.
 * Both depend on the preferred languages and the caption appearance, which are shared by the whole
 * process.
 */
#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/runtime/PNLocale.h"
#include "support/playback/ScriptedPlaybackTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {
using DisplayType = SUCaptionAppearanceDisplayType;

auto audio(const char* name, const char* language, std::vector<std::string_view> characteristics = {}) {
    return scriptedOption(TLMediaTypeAudio, name, language, std::move(characteristics));
}

auto subtitles(const char* name, const char* language, std::vector<std::string_view> characteristics = {}) {
    return scriptedOption(TLMediaTypeSubtitle, name, language, std::move(characteristics));
}

std::vector<std::string> names(const TLMediaSelectionOptions& options) {
    std::vector<std::string> result;
    for (const auto& option : options)
        result.push_back(TLLocalizedDisplayName(*option));
    return result;
}

// Sets Canadian French as the preferred language, which is why French leads the expected lists.
// The destructor puts back the languages and the display type, since both would otherwise carry
// over into later tests.
class MediaSelection : public ScriptedPlaybackTest {
protected:
    MediaSelection() { PNLocale::setPreferredLanguages({"fr-CA"}); }
    ~MediaSelection() override {
        PNLocale::setPreferredLanguages({});
        SUCaptionAppearance::setDisplayType(DisplayType::Automatic);
    }

    std::shared_ptr<TLMediaSelectionOption> english = subtitles("English", "en");
    std::shared_ptr<TLMediaSelectionOption> sdh =
        subtitles("English SDH", "en",
                  {TLMediaCharacteristicTranscribesSpokenDialogForAccessibility,
                   TLMediaCharacteristicDescribesMusicAndSoundForAccessibility});
};
} // namespace

TEST_F(MediaSelection, AudioIsOrderedByLanguageThenKind) {
    // This option has a name and a sub type but no language, so it tests the filter for sound
    // formats and not the order.
    TLMediaSelectionOption::Properties surround;
    surround.displayName = "Surround";
    surround.mediaSubTypes = {TLFourCharacterCode("ac-3")};
    const TLMediaSelectionOptions options = {
        audio("English Commentary", "en", {TLMediaCharacteristicIsAuxiliaryContent}),
        audio("English AD", "en", {TLMediaCharacteristicDescribesVideoForAccessibility}),
        PNMake<TLMediaSelectionOption>(surround),
        audio("French (Canada)", "fr-CA"),
        audio("English", "eng"),
        audio("French", "fr"),
        audio("danish", "da")};
    // French and French (Canada) both match fr-CA and stand in the order of their names, against
    // the order given. The code eng counts as the same language as en, and the small d of danish
    // does not push it behind English. Within a language, the plain track precedes the description
    // and the commentary.
    EXPECT_THAT(names(TLOfferedAudioOptions(options, false)),
                ElementsAre("French", "French (Canada)", "danish", "English", "English AD", "English Commentary"));
    // The ac-3 track is missing from the list above and is offered, in last place, only when the
    // flag is true.
    EXPECT_EQ(names(TLOfferedAudioOptions(options, true)).back(), "Surround");
}

TEST_F(MediaSelection, EachLanguageKeepsItsBestSubtitlesItsCaptionsAndTheSelectedOnes) {
    const auto forced = subtitles("Forced", "en", {TLMediaCharacteristicContainsOnlyForcedSubtitles});
    TLMediaSelectionOptions options = {scriptedOption(TLMediaTypeClosedCaption, "CC", ""),
                                       subtitles("English Easy", "en", {TLMediaCharacteristicEasyToRead}),
                                       scriptedOption(TLMediaTypeClosedCaption, "English CC", "en"),
                                       sdh,
                                       forced,
                                       english,
                                       subtitles("French", "fr")};
    // The second round uses the options reversed and expects the same lists, so the result must
    // not depend on the order of the input.
    for (int order = 0; order < 2; ++order) {
        // With the flag false the plain English subtitles stand for their language and the SDH
        // ones are left out. Captions and easy subtitles are kept beside them, forced ones are not
        // listed, and captions without a language go last.
        EXPECT_THAT(names(TLOfferedLegibleOptions(options, nullptr, false)),
                    ElementsAre("Off", "Auto (Recommended)", "French", "English", "English CC", "English Easy", "CC"));
        // With the flag true SDH takes the first English place. The plain ones would now be
        // dropped, but stay because they are selected.
        EXPECT_THAT(names(TLOfferedLegibleOptions(options, english.get(), true)),
                    ElementsAre("Off", "Auto (Recommended)", "French", "English SDH", "English CC", "English",
                                "English Easy", "CC"));
        std::ranges::reverse(options);
    }
    // Off and Auto appear only if there is something to choose, and forced subtitles alone do not
    // count as that.
    EXPECT_THAT(TLOfferedLegibleOptions({forced}, nullptr, false), IsEmpty());
}

TEST_F(MediaSelection, ChoosingSubtitlesChangesTheItemAndThePreferences) {
    const auto untagged = subtitles("Unknown", "");
    load({.legibleOptions = {english, untagged}});
    EXPECT_EQ(controller->currentLegibleMediaSelectionOption(), TLMediaSelectionAutoOption());

    controller->setCurrentLegibleMediaSelectionOption(untagged);
    settle();
    EXPECT_EQ(item().settings().legibleOption, untagged);
    EXPECT_EQ(controller->currentLegibleMediaSelectionOption(), untagged);
    // A track without a language is remembered as und, the standard code for an undetermined
    // language, so the choice still leaves a trace in the preferences.
    EXPECT_EQ(SUCaptionAppearance::selectedLanguages().front(), "und");

    controller->setCurrentLegibleMediaSelectionOption(TLMediaSelectionOffOption());
    settle();
    // The item knows no Off option: the controller turns it into no selection at all, and still
    // reports Off itself.
    EXPECT_EQ(item().settings().legibleOption, nullptr);
    EXPECT_EQ(controller->currentLegibleMediaSelectionOption(), TLMediaSelectionOffOption());

    // Turning captions on and off again must return to the display type from before, so two
    // different ones are tried; a fixed value would fail in one round.
    for (const DisplayType type : {DisplayType::ForcedOnly, DisplayType::Automatic}) {
        SUCaptionAppearance::setDisplayType(type);
        controller->toggleCaptions();
        settle();
        EXPECT_NE(item().settings().legibleOption, nullptr);
        controller->toggleCaptions();
        EXPECT_EQ(SUCaptionAppearance::displayType(), type);
    }
}

TEST_F(MediaSelection, TheListsFollowTheLocaleAndNeverOutliveTheirItem) {
    const MediaScript script = {.audioOptions = {audio("English", "en"), audio("French", "fr")},
                                .legibleOptions = {english}};
    load(script);
    EXPECT_THAT(names(controller->audioMediaSelectionOptions()), ElementsAre("French", "English"));
    PNLocale::setPreferredLanguages({"en"});
    settle();
    EXPECT_THAT(names(controller->audioMediaSelectionOptions()), ElementsAre("English", "French"));

    // Keeps the old item alive after the player lets go of it, so the reload begun next can still
    // finish. Its options must then be ignored, because they belong to an item that is no longer
    // current.
    const auto former = player->currentItem();
    controller->reloadOptions();
    player->replaceCurrentItem(nullptr);
    settle();
    EXPECT_FALSE(controller->hasMediaSelectionOptions());
}
