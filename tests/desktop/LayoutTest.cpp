/*
 * Resizes a window with xdotool and waits for constraint layout to follow, for a box pinned to the
 * content's edges and required to be at least 300 wide.
 */
#include "support/runtime/TestClock.h"
#include "support/toolkit/TestDesktop.h"

#include <gtest/gtest.h>

namespace {

TEST(Layout, FollowsTheDesktopsResizingDownToWhatTheConstraintsRequire) {
    TestDesktop desktop;
    const auto content = PNMake<PNView>(), box = PNMake<PNView>();
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(box);
    box->pinEdgesTo(*content);
    (box->widthAnchor() >= 300)->setActive(true);
    const auto window = desktop.showWindow(content, {640, 360});

    desktop.xdotool({"getwindowfocus", "windowsize", "500", "250"});
    EXPECT_TRUE(waitUntil([&] { return box->frame().size == DWSize{500, 250}; }));

    // The width of 100 is below the required 300, so 300x200 is expected, both in the toolkit's
    // frame and in the X server's geometry.
    desktop.xdotool({"getwindowfocus", "windowsize", "100", "200"});
    EXPECT_TRUE(waitUntil([&] {
        return window->frame().size == DWSize{300, 200} && box->frame() == content->bounds() &&
               desktop.xdotool({"getwindowfocus", "getwindowgeometry"}).find("300x200") != std::string::npos;
    }));
}

} // namespace
