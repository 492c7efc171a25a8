/*
 * Shows one provider's bar in a test strip over a FullStripHost and gives typed tests their
 * lookups by label, view type and text. The constructor connects host, provider and strip, so a
 * test starts with the bar on show; the destructor then goes through the log for layout messages.
 */
#pragma once

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/controls/PNTextField.h"
#include "support/runtime/TestClock.h"
#include "support/strip/StripHosts.h"
#include "support/toolkit/TestStrip.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/strip/keyband/TLKeybandPlaybackControlsProvider.h"
#include "telbrin/strip/keyrail/TLKeyrailPlaybackControlsProvider.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

using Providers = testing::Types<TLKeyrailPlaybackControlsProvider, TLKeybandPlaybackControlsProvider>;

/// A provider's bar in a strip, over a host's own model. No test may leave constraints in conflict.
template <class Provider>
class PlaybackBarTest : public testing::Test {
protected:
    PlaybackBarTest() {
        provider->setPlaybackControlsController(host);
        strip.show(provider->keyrail());
    }

    ~PlaybackBarTest() override {
        for (const PNLogEntry& entry : log.entries())
            EXPECT_NE(entry.category, "Layout") << entry.message;
    }

    /// Throws when none shows.
    PNButton& button(std::string_view label) {
        const auto found = strip.template find<PNButton>(label);
        if (!found)
            throw std::runtime_error("No button shows with the label " + std::string(label));
        return *found;
    }

    template <class View>
    std::vector<std::shared_ptr<View>> shown() {
        // Views are collected after an update, so that changes made just before the call are
        // included.
        strip.update();
        return shownViews<View>(*strip.strip().contentView());
    }

    std::vector<std::string> texts() {
        std::vector<std::string> strings;
        for (const auto& label : shown<PNTextField>())
            strings.push_back(label->stringValue());
        return strings;
    }

    // Members are built in this order and destroyed in reverse, so the clock and the log exist
    // before the host, provider and strip and outlast them.
    TestClock clock;
    LogRecorder log;
    std::shared_ptr<FullStripHost> host = PNMake<FullStripHost>();
    std::shared_ptr<Provider> provider = PNMake<Provider>();
    TestStrip strip{nullptr, {1000, 100}};
};
