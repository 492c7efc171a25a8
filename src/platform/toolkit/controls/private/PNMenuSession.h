#pragma once

#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/controls/private/PNMenuPanel.h"

/// One showing of a menu, from popping up to choosing or cancelling. It has all the user's input meanwhile, and keeps
/// a stack of windows: the menu's, then one for each submenu that is open. It lives in the call that pops the menu
/// up, and there is at most one.
class PNMenuSession {
public:
    /// `origin` is the view at which the menu pops up, or null.
    PNMenuSession(std::shared_ptr<PNMenu> menu, std::shared_ptr<PNView> origin);
    PNMenuSession(const PNMenuSession&) = delete;
    PNMenuSession& operator=(const PNMenuSession&) = delete;
    ~PNMenuSession();

    static PNMenuSession* current();

    /// Answers the chosen item, or null, once every window has closed. `location` is in the origin.
    std::shared_ptr<PNMenuItem> run(std::shared_ptr<PNMenuItem> positionedItem, DWPoint location);
    /// For a session without an origin.
    std::shared_ptr<PNMenuItem> runBelow(const DWRect& screenRect, PNUserInterfaceLayoutDirection direction);
    void end(std::shared_ptr<PNMenuItem> chosenItem);
    bool hasEnded() const { return _hasEnded; }
    const std::shared_ptr<PNMenu>& rootMenu() const { return _rootMenu; }
    /// Chooses a row's item, or opens its submenu. False for a row that is no longer shown.
    bool activate(PNMenuRowView& row);

private:
    struct Level {
        std::shared_ptr<PNWindow> window;
        std::shared_ptr<PNMenuPanel> panel;
    };

    std::shared_ptr<PNMenuItem> runAt(PNMenuPanel::Placement placement);
    PNMenuPanel::Placement rootPlacement(std::shared_ptr<PNMenuItem> item, DWPoint location) const;
    void openLevel(const std::shared_ptr<PNMenu>& menu, PNMenuPanel::Placement placement, PNWindow* parent);
    std::shared_ptr<PNWindow> makeWindow(const PNMenu& menu, const std::shared_ptr<PNMenuPanel>& panel,
                                         PNWindow* parent) const;
    void closeLevelsFrom(std::size_t level);
    /// Has the submenu of the level's highlighted row be the one that is open beside it, or none.
    void showHighlightedSubmenu(std::size_t level);
    void catchUpWithItems();
    std::optional<std::size_t> levelAt(DWPoint point) const;

    void handle(const PNEvent& event);
    void hover(DWPoint point);
    void scrollWhileOnArrow(std::size_t level, DWPoint point);
    void press(DWPoint point);
    void release(DWPoint point);
    void scroll(const PNEvent& event);
    void handleKey(const PNEvent& event);
    void enterSubmenu();

    std::shared_ptr<PNMenu> _rootMenu;
    std::shared_ptr<PNView> _origin;
    /// In place of the origin's.
    std::optional<PNUserInterfaceLayoutDirection> _layoutDirection;
    std::vector<Level> _levels;
    std::shared_ptr<PNMenuItem> _chosenItem;
    bool _hasEnded = false;

    /// Where the press that opened the menu began, until the pointer has left that spot or pressed again. The release
    /// of a plain click must not choose the item that has appeared under it.
    std::optional<DWPoint> _openingPress;
    PNTimer _submenuTimer;
    PNTimer _scrollTimer;
};
