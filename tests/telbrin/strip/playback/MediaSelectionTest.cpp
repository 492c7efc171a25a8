/*
 * Drives the list of audio and subtitle options through simulated clicks, drags and presses, then
 * reads the outcome from the host. The OptionList tests run for each provider in Providers, so
 * both bars must behave alike there; the KeyrailSubtitles tests cover a tap that switches
 * subtitles directly and titles that wrap. Options go into the host first, since a button can be
 * looked up by its label just while it shows.
 */
#include "telbrin/strip/playback/PlaybackBarTest.h"

#include "platform/runtime/PNException.h"
#include "telbrin/strip/keyrail/TLKeyrailMediaSelectionOptionTwoLineButton.h"

namespace {

constexpr auto subtitles = "Audio and subtitles";

template <class Provider>
using OptionList = PlaybackBarTest<Provider>;
TYPED_TEST_SUITE(OptionList, Providers);

TYPED_TEST(OptionList, ItsButtonShowsWhileThereIsAChoice) {
    this->host->setOptions({"English"}, {});
    EXPECT_FALSE(this->strip.find(subtitles));
    this->host->setOptions({"English", "French"}, {});
    EXPECT_EQ(this->button(subtitles).frame().width(), 72);

    this->strip.click(this->button(subtitles));
    EXPECT_THAT(this->strip.labels(), ElementsAre("Close", "Audio", "English", "French"));
    // The list is still open here and has to follow the host. A single audio option drops out
    // together with its heading, while a single subtitle stays listed.
    this->host->setOptions({"English"}, {"German"});
    EXPECT_THAT(this->strip.labels(), ElementsAre("Close", "Subtitles", "German"));
    // Losing the last option while the list is open must bring back the bar's own controls.
    this->host->setOptions({}, {});
    EXPECT_TRUE(this->strip.find("play/pause"));
}

TYPED_TEST(OptionList, ClosesAndThenSelects) {
    this->host->setOptions({"English", "French"}, {"Dutch", "German"});
    this->host->setAudio("English");
    this->strip.click(this->button(subtitles));
    EXPECT_TRUE(this->button("English").isOn());
    EXPECT_FALSE(this->button("French").isOn());

    // The block runs inside the host's change of selection, which pins the order: the popover is
    // closed before the model is told.
    const auto observation =
        this->host->observe("selection", [&] { EXPECT_EQ(this->strip.strip().shownPopover(), nullptr); });
    this->strip.click(this->button("French"));
    EXPECT_EQ(this->host->audio(), "French");
    EXPECT_FALSE(this->button(subtitles).isOn());

    this->strip.click(this->button(subtitles));
    EXPECT_FALSE(this->button("English").isOn());
    EXPECT_TRUE(this->button("French").isOn());
    this->strip.click(this->button("German"));
    EXPECT_EQ(this->host->legible(), "German");
}

TYPED_TEST(OptionList, ScrollsToWhatDoesNotFit) {
    this->host->setOptions({}, {"1", "2", "3", "4", "5", "6", "7", "8"});
    this->strip.click(this->button(subtitles));
    // The drag starts on one option and ends on another, so it must scroll without choosing either
    // of them.
    this->strip.drag(this->button("5"), this->button("1"));
    EXPECT_EQ(this->host->legible(), "");
    this->strip.click(this->button("8"));
    EXPECT_EQ(this->host->legible(), "8");
}

TYPED_TEST(OptionList, TakesItsActionsOnlyFromItsOwnButtons) {
    this->host->setOptions({}, {"German"});
    this->strip.click(this->button(subtitles));
    // Target and action are taken from a real option, so both calls reach the real handler with a
    // sender that is not one of its options.
    const PNButton& german = this->button("German");
    EXPECT_THROW(german.target()->performAction(german.action(), nullptr), PNInternalInconsistencyException);
    EXPECT_THROW(german.target()->performAction(german.action(), &this->button("Close")),
                 PNInternalInconsistencyException);
}

using KeyrailSubtitles = PlaybackBarTest<TLKeyrailPlaybackControlsProvider>;

TEST_F(KeyrailSubtitles, ATapSwitchesOffAndBackToWhatIsStillThere) {
    // Returns the option chosen after one tap, and checks that the button is lit exactly when that
    // option is not "Off".
    const auto tap = [&] {
        strip.click(button(subtitles));
        EXPECT_EQ(button(subtitles).isOn(), host->legible() != "Off");
        return host->legible();
    };
    host->setOptions({}, {"Off", "Auto", "English"});
    host->setLegible("Off");
    EXPECT_EQ(tap(), "Auto");
    // The tap before has left Off as the remembered option.
    host->setLegible("Off");
    EXPECT_EQ(tap(), "Auto");

    host->setLegible("English");
    EXPECT_EQ(tap(), "Off");
    EXPECT_EQ(tap(), "English");
    EXPECT_EQ(tap(), "Off");
    // English is remembered from the tap before but is no longer offered, so the next tap falls
    // back to "Auto".
    host->setOptions({}, {"Off", "Auto", "French"});
    EXPECT_EQ(tap(), "Auto");
}

TEST_F(KeyrailSubtitles, ALongPressOrATapWithNothingToSwitchToOpensTheList) {
    host->setOptions({}, {"Off", "English"});
    host->setLegible("English");
    strip.mouseDown(button(subtitles));
    // The button is held for 0.3 seconds of the test clock. Releasing it must not count as a tap,
    // which would have switched English off.
    clock.advance(0.3);
    strip.mouseUp();
    EXPECT_EQ(host->legible(), "English");
    strip.click(button("Off"));

    // English was left through the list and not by a tap, and there is no "Auto" to fall back on,
    // so this tap opens the list.
    strip.click(button(subtitles));
    EXPECT_TRUE(button("Off").isOn());
}

TEST_F(KeyrailSubtitles, LongTitlesTakeTwoLines) {
    const std::string colon = "Français: description audio des scènes";
    const std::string words = "English for the deaf and the hard of hearing, with notes";
    const std::string medium = "Commentary by the director and cast";
    // With no space or colon to break at, the break has to fall between two whole characters.
    std::string unbroken;
    for (int count = 0; count < 50; ++count)
        unbroken += "é";
    host->setOptions({"Short", colon, words, medium, unbroken}, {});
    strip.click(button(subtitles));

    EXPECT_EQ(button("Short").title(), "Short");
    // The line break takes the place of the space after the colon.
    EXPECT_EQ(button(colon).title(), "Français:\ndescription audio des scènes");
    EXPECT_THAT(button(unbroken).title(), testing::HasSubstr("é\né"));
    for (const std::string& title : {colon, words, medium, unbroken}) {
        const PNButton& option = button(title);
        EXPECT_THAT(option.title(), testing::HasSubstr("\n"));
        EXPECT_TRUE(option.bounds().contains(option.cell()->titleRectForBounds(option.bounds()))) << title;
        EXPECT_THAT(option.frame().width(), testing::AllOf(testing::Ge(152), testing::Le(232)));
    }
}

} // namespace
