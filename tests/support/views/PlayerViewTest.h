/*
 * Sets up a player view in a test window and gives tests short ways to change it and to read what
 * it shows. Loading media or changing the style ends in `finishAnimations`, so the lookups that
 * follow see the settled view. Those lookups go through the views that show, not through all that
 * exist. When a test is over, the destructor searches the recorded log for layout messages.
 */
#pragma once

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/media/ScriptedPlayer.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/controls/container/TLMovableView.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/views/player/TLPlayerView.h"

#include <gmock/gmock.h>

/// A player view of 640 × 360 over a scripted player, on the test clock. No test may leave constraints in conflict.
class PlayerViewTest : public testing::Test {
protected:
    using Style = TLPlayerViewControlsStyle;

    PlayerViewTest() {
        window.moveMouseAway();
        load({});
    }

    ~PlayerViewTest() override {
        // The members are still alive in this body, so `log` can be read here; an entry of this
        // category fails the test that has just run.
        for (const PNLogEntry& entry : log.entries())
            EXPECT_NE(entry.category, "Layout") << entry.message;
    }

    void load(const MediaScript& script) {
        player = PNMake<ScriptedPlayer>(script);
        view->setPlayer(player);
        finishAnimations();
    }

    void setStyle(Style style) {
        view->setControlsStyle(style);
        finishAnimations();
    }

    void finishAnimations() {
        // Time moves first, so that the update lays out and draws the state at the end of the 0.3
        // seconds.
        clock.advance(0.3);
        window.update();
    }

    TLPlayerController& controller() { return *view->playerController(); }
    ScriptedItem& item() { return player->item(); }
    std::shared_ptr<TLMovableView> panel() { return shownViews<TLMovableView>(*view).at(0); }

    /// The control of that label; throws when none shows.
    template <class View = PNButton>
    View& control(std::string_view label) {
        const auto found = shownView<View>(*view, label);
        if (!found)
            throw std::runtime_error("No control shows with the label " + std::string(label));
        return *found;
    }

    std::vector<std::string> shownButtons() {
        std::vector<std::string> labels;
        for (const auto& button : shownViews<PNButton>(*view))
            labels.push_back(button->accessibilityLabel());
        return labels;
    }

    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const auto& label : shownViews<PNTextField>(*view))
            texts.push_back(label->stringValue());
        return texts;
    }

    // The order of these members matters: the clock and the log are there before the view is made
    // and outlive it, and `window` needs a finished `view`.
    TestClock clock;
    LogRecorder log;
    std::shared_ptr<TLPlayerView> view = PNMake<TLPlayerView>();
    std::shared_ptr<ScriptedPlayer> player;
    TestWindow window{view};
};
