/*
 * Checks a route picker view inside a test window: how its glyph scales, which colour a state
 * falls back on, what enables its button and how long it holds on to one service. The fixture adds
 * the picker to the window before the test body runs, and the tests then drive it with clicks,
 * keys and posted notifications. Presentations are read from a delegate that adds one character at
 * their beginning and one at their end.
 */
#include "telbrin/views/route_picker/TLRoutePickerView.h"
#include "platform/layers/LMLayer.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/controls/PNButton.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestWindow.h"
#include "support/utilities/LogRecorder.h"

#include <gtest/gtest.h>

namespace {

// Order and pairing can be read from one string: "()(" is a presentation that ended and a second
// that is still open.
struct PresentationRecorder final : TLRoutePickerViewDelegate {
    void routePickerViewWillBeginPresentingRoutes(TLRoutePickerView&) override { calls += "("; }
    void routePickerViewDidEndPresentingRoutes(TLRoutePickerView&) override { calls += ")"; }

    std::string calls;
};

class RoutePicker : public testing::Test {
protected:
    RoutePicker() {
        window.contentView().addSubview(picker);
        window.update();
    }

    TestClock clock;
    std::shared_ptr<TLRoutePickerView> picker = PNMake<TLRoutePickerView>(DWRect{{100, 200}, {44, 22}});
    TestWindow window;
};

TEST_F(RoutePicker, FitsItsGlyphAndRestoresItsColours) {
    EXPECT_EQ(picker->intrinsicContentSize(), DWSize(44, 22));
    const auto glyph = shownViews<PNButton>(*picker).at(0)->layer()->sublayers().at(0);
    const double naturalHeight = glyph->frame().height();
    // One size is larger than the intrinsic 44 × 22 and one smaller. The glyph grows to about 2.29
    // times its natural height in the first, shrinks to half in the second, and stays centred in
    // both.
    for (const auto& [size, scale] : {std::pair(DWSize{100, 40}, 32.0 / 14), {{6, 10}, 0.5}}) {
        picker->setFrameSize(size);
        window.update();
        EXPECT_NEAR(glyph->frame().height() / naturalHeight, scale, 0.001);
        EXPECT_EQ(glyph->position(), picker->bounds().center());
    }

    using enum TLRoutePickerViewButtonState;
    picker->setRoutePickerButtonColor(PNColor::redColor(), ActiveHighlighted);
    EXPECT_EQ(picker->routePickerButtonColorForState(ActiveHighlighted), PNColor::redColor());
    // Taking a colour away does not leave the highlighted state without one: it then answers with
    // the colour of Active.
    picker->setRoutePickerButtonColor(std::nullopt, ActiveHighlighted);
    EXPECT_EQ(picker->routePickerButtonColorForState(ActiveHighlighted),
              picker->routePickerButtonColorForState(Active));
    EXPECT_FALSE(picker->routePickerButtonColorForState(TLRoutePickerViewButtonState(7)));
}

TEST_F(RoutePicker, EnablesItsButtonOnEnteringAWindowAndOnceTheApplicationHasLaunched) {
    PNButton& button = *shownViews<PNButton>(*picker).at(0);
    const auto launch = [] {
        PNNotificationCenter::defaultCenter().post(PNApplicationDidFinishLaunchingNotification,
                                                   &PNApplication::shared());
        settle();
    };
    // Outside a window the launch must leave the button as it is.
    picker->removeFromSuperview();
    button.setEnabled(false);
    launch();
    EXPECT_FALSE(button.isEnabled());

    window.contentView().addSubview(picker);
    EXPECT_TRUE(button.isEnabled());
    // Disabled once more, so that it has to be the launch, and not the entry into the window, that
    // enables it now.
    button.setEnabled(false);
    launch();
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(RoutePicker, KeepsItsConnectionUntilThatFailsAndThenMakesAnother) {
    const LogRecorder log;
    const auto recorder = std::make_shared<PresentationRecorder>();
    picker->setDelegate(recorder);
    std::vector<std::shared_ptr<PNServiceViewController>> services;
    // The first service is null, which stands for a connection that fails. The list keeps what was
    // handed out, so its size counts the attempts.
    const auto standIn = TLRoutePickerViewService.replace([&] {
        return services.emplace_back(services.empty() ? nullptr : TLMakeRoutePickerViewServiceViewController());
    });

    window.click(picker);
    EXPECT_EQ(log.count("RoutePickerViewService connection error"), 1U);
    // This click makes the second service, Escape ends its presentation, and the next click
    // presents again without asking for a third.
    window.click(picker);
    window.pressKey(PNEscapeCharacter);
    window.click(picker);
    EXPECT_EQ(recorder->calls, "()(");
    ASSERT_EQ(services.size(), 2U);

    // The failure also ends the open presentation, which gives the second ")" before the next
    // click opens another.
    services.back()->terminateWithError(PNError::posix(EPIPE, "Gone."));
    window.update();
    EXPECT_TRUE(window->childWindows().empty());
    window.click(picker);
    EXPECT_EQ(recorder->calls, "()()(");
    EXPECT_EQ(services.size(), 3U);
}

} // namespace
