#pragma once

#include "support/runtime/ChildProcess.h"
#include "support/toolkit/TestWindow.h"

/// A user at a private X display, who works the real pointer and keyboard through xdotool. Make it before the first
/// window or font. The run loop goes on during every call, but the effect may come later: use `waitUntil`.
///
///     TestDesktop desktop;
///     const auto window = desktop.showWindow(view, {640, 360});
///     desktop.click(button);
///     EXPECT_TRUE(waitUntil([&] { return player->rate() == 1; }));
class TestDesktop {
public:
    TestDesktop();

    /// Returns when the window has the keyboard and has been painted.
    std::shared_ptr<PNWindow> showWindow(std::shared_ptr<PNView> contentView, DWSize size = {640, 360});

    /// Shows a plain Qt window with `guest` inside it, as a Qt host would. Letting go of the answer deletes both Qt
    /// windows.
    std::shared_ptr<void> showQtHost(PNWindow& guest);

    void moveMouse(Spot spot);
    /// Buttons count from 1, the left one; 4 and 5 turn the wheel up and down.
    void click(Spot spot, int button = 1);
    void drag(Spot from, Spot to);
    /// Presses the button and calls each step again and again until it answers true, also while a nested loop follows
    /// the pointer; then releases. False when the time runs out.
    [[nodiscard]] bool whileHolding(Spot spot, const std::vector<std::function<bool()>>& steps);
    /// Clicks on something that opens a menu, and then on the item of that title. False when there was none.
    [[nodiscard]] bool chooseFromMenu(Spot opener, std::string_view title);
    /// By X's names: "space", "Right", "ctrl+Left".
    void pressKey(const std::string& key);

    /// Runs xdotool and waits for it, and answers what it printed.
    std::string xdotool(std::vector<std::string> arguments);
    /// Starts xdotool and returns at once, for when a nested loop, such as a menu's, will keep the test waiting.
    void startXdotool(std::vector<std::string> arguments);
    /// The arguments of xdotool that move the pointer there.
    static std::vector<std::string> moveArguments(Spot spot);

    /// The whole screen, as the X server has it.
    std::shared_ptr<DWImage> screenshot();
    PNColor colorAt(Spot spot);
    void savePNG(const std::string& path);

private:
    std::vector<std::shared_ptr<ChildProcess>> _started;
};
