/*
 * Puts a collapsed scrubber in a key strip's escape key slot, clicks it open and judges the result
 * by pixels on a test desktop. The host owns both the scrubber and its width constraint, and as
 * the scrubber's delegate it answers the expand tap by widening that constraint. The test then
 * looks for a thumbnail's colours, presses play and watches the slider advance.
 */
#include "platform/layers/LMLayer.h"
#include "platform/media/playback/TLPlayer.h"
#include "platform/toolkit/PNAnimationContext.h"
#include "platform/toolkit/strip/PNKeyrail.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "support/media/MediaFixtures.h"
#include "support/runtime/TestClock.h"
#include "support/toolkit/FindViews.h"
#include "support/toolkit/TestDesktop.h"
#include "telbrin/playback/TLPlayerController.h"
#include "telbrin/strip/keyrail/TLKeyrailScrubber.h"
#include "telbrin/strip/shared/TLStripSlider.h"

#include <gtest/gtest.h>

namespace {

/// Keeps its scrubber collapsed until the user asks for more.
struct Host final : TLKeyrailScrubberDelegate {
    void keyrailScrubberExpandButtonTapped(TLKeyrailScrubber&) override {
        PNAnimationContext::runAnimationGroup([this](PNAnimationContext& context) {
            context.allowsImplicitAnimation = true;
            width->setConstant(470);
            // Laying out inside the group applies the new width while implicit animation is still
            // allowed.
            scrubber->layoutSubtreeIfNeeded();
        });
    }

    const std::shared_ptr<TLKeyrailScrubber> scrubber = PNMake<TLKeyrailScrubber>();
    // Built from the scrubber, so it must stay declared after it.
    const std::shared_ptr<PNLayoutConstraint> width = scrubber->widthAnchor() == TLKeyrailScrubber::collapsedWidth;
};

TEST(HostScrubber, ExpandsOnAClickToRealThumbnailsAndPlays) {
    TestDesktop desktop;
    const auto player = PNMake<TLPlayer>(PNURL::fileURL(copyOfFixture(Fixture::LongMovie)));
    const auto host = std::make_shared<Host>();
    TLKeyrailScrubber& scrubber = *host->scrubber;
    scrubber.setDelegate(host);
    scrubber.setPlaybackControlsController(PNMake<TLPlayerController>(player));
    host->width->setActive(true);

    const auto item = PNMake<PNCustomKeyrailItem>("scrubber");
    item->setView(host->scrubber);
    const auto bar = PNMake<PNKeyrail>();
    bar->setEscapeKeyReplacementItem(item);
    const auto window = desktop.showWindow(PNMake<PNView>());
    window->setKeyrail(bar);
    const auto strip = PNMake<PNKeyrailWindow>();
    strip->showBelow(*window);
    // Red above 0.1 rules out black, and red close to blue rules out a tint: 0.30 and 0.31 pass,
    // 0.05 and 0.05 do not. Green is not compared.
    const auto isGrey = [&](double x) {
        const PNColor color = desktop.colorAt({scrubber, {x, 3}});
        return color.red() > 0.1 && std::abs(color.red() - color.blue()) < 0.02;
    };
    ASSERT_TRUE(waitUntil([&] { return scrubber.isCollapsed() && isGrey(10); }));

    desktop.click(scrubber);
    ASSERT_TRUE(waitUntil([&] { return !shownView(scrubber, "Show timeline"); }));
    EXPECT_TRUE(waitUntil([&] {
        // Column 400 lies inside the expanded width of 470.
        const PNColor color = desktop.colorAt({scrubber, {400, 8}});
        return std::abs(color.red() - color.blue()) > 0.1;
    })) << "the colours of a thumbnail";

    desktop.click(shownView(scrubber, "Play/pause"));
    const auto slider = shownViews<TLStripSlider>(scrubber).at(0);
    // Nothing here drags the slider, so playback has to carry it past 0.5.
    EXPECT_TRUE(waitUntil([&] { return slider->currentValue() > 0.5; }));
}

} // namespace
