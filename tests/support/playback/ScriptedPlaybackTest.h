#pragma once

#include "platform/runtime/PNNotificationCenter.h"
#include "support/media/ScriptedPlayer.h"
#include "support/runtime/TestClock.h"
#include "telbrin/playback/TLPlayerController.h"

#include <gmock/gmock.h>

/// A controller over a scripted player, on the test clock. It starts with the default script.
class ScriptedPlaybackTest : public testing::Test {
protected:
    ScriptedPlaybackTest() { load({}); }

    /// Replaces the player and the controller.
    void load(const MediaScript& script) {
        player = PNMake<ScriptedPlayer>(script);
        controller = PNMake<TLPlayerController>(player);
        settle();
    }

    ScriptedItem& item() { return player->item(); }

    /// Puts the playhead at `time` and then sets the rate.
    void startAt(double time, double rate = 0) {
        item().setTime(time);
        controller->setRate(rate);
        settle();
        item().takeSeeks();
    }

    /// The user info of each such notification that the controller posts from now on.
    const std::vector<PNDictionary>& record(std::string_view notification) {
        auto& list = _records[std::string(notification)];
        _observations += PNNotificationCenter::defaultCenter().observe(
            notification, controller.get(), [&list](const PNNotification& posted) { list.push_back(posted.userInfo); });
        return list;
    }

    TestClock clock;
    std::shared_ptr<ScriptedPlayer> player;
    std::shared_ptr<TLPlayerController> controller;

private:
    std::map<std::string, std::vector<PNDictionary>> _records;
    PNObservations _observations;
};
