#include "platform/desktop/SUCaptionAppearance.h"
#include "platform/media/assets/TLURLAsset.h"
#include "support/playback/ScriptedPlaybackTest.h"

using StripModel = ScriptedPlaybackTest;

TEST_F(StripModel, OptionsAreWrappedForBothGenerations) {
    using Type = TLKeyrailMediaSelectionOptionType;
    const auto english = scriptedOption(TLMediaTypeSubtitle, "English", "en");
    load({.audioOptions = {scriptedOption(TLMediaTypeAudio, "English", "en")}, .legibleOptions = {english}});
    EXPECT_FALSE(controller->hasAudioKeyrailMediaSelectionOptions());

    const auto keyrail = controller->legibleKeyrailMediaSelectionOptions();
    ASSERT_EQ(keyrail.size(), 3);
    EXPECT_EQ(keyrail[0]->type(), Type::Off);
    EXPECT_EQ(keyrail[1]->title(), "Auto");
    EXPECT_TRUE(controller->currentLegibleKeyrailMediaSelectionOption()->isEqual(*keyrail[1]));

    PNValue told;
    auto observation = controller->observe("currentLegibleKeybandMediaSelectionOption", PNObserve::New,
                                           [&](const PNChange& change) { told = change.newValue; });
    controller->setCurrentLegibleKeyrailMediaSelectionOption(keyrail[2]);
    controller->setCurrentLegibleKeybandMediaSelectionOption(PNMake<TLKeybandMediaSelectionOption>("Off"));
    EXPECT_EQ(item().settings().legibleOption, english);
    EXPECT_EQ(told, controller->legibleKeybandMediaSelectionOptions()[2]);
    EXPECT_NE(told, keyrail[2]);
    SUCaptionAppearance::setDisplayType(SUCaptionAppearanceDisplayType::Automatic);

    const auto none = PNMake<TLPlayerController>()->currentAudioKeyrailMediaSelectionOption();
    EXPECT_FALSE(none->isEqual(*none));
}

TEST_F(StripModel, AStreamHasNoPreviews) {
    load({.asset = PNMake<TLURLAsset>(PNURL::fromString("http://localhost/a.mp4"), TLAsset::Contents())});
    int emptyAnswers = 0;
    controller->generateKeyrailThumbnailsForTimes({1}, 0, {64, 36}, [&](const TLThumbnails& images, bool finished) {
        emptyAnswers += images.empty() && finished;
    });
    controller->generateKeyrailAudioAmplitudeSamples(10, [&](const auto& samples) { emptyAnswers += samples.empty(); });
    controller->cancelThumbnailAndAudioAmplitudeSampleGeneration();
    EXPECT_EQ(emptyAnswers, 2);
    EXPECT_FALSE(controller->keyrailGenerators().isThumbnailGeneratorLoaded());
}
