#pragma once

#include "platform/toolkit/controls/PNMenu.h"
#include "platform/toolkit/controls/private/PNMenuRowView.h"

/// The content of an open menu's window. It makes the rows, gives the window its frame, scrolls and keeps the
/// highlight; what the user's input means is for `PNMenuSession` to say. Points are in screen coordinates.
class PNMenuPanel final : public FlippedView {
    PN_OBJECT(PNMenuPanel, FlippedView);

public:
    /// Around the rows.
    static constexpr double padding = 5;

    struct Placement {
        /// The top leading corner of `item`, or of the menu without one.
        DWPoint corner;
        std::shared_ptr<PNMenuItem> item = {};
        /// Where the bottom goes when there is no room below the corner.
        std::optional<double> fallbackBottom = {};
        /// Where the trailing edge goes when there is no room beside the corner.
        std::optional<double> fallbackTrailingEdge = {};
    };

    /// `origin` is the view whose responder chain validates the items.
    PNMenuPanel(std::shared_ptr<PNMenu> menu, Placement placement, std::weak_ptr<PNView> origin);

    const std::shared_ptr<PNMenu>& menu() const { return _menu; }
    bool isMirrored() const { return userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft; }

    /// Once the panel is the content of a window: fills it and places the window within `screenFrame`.
    void open(const DWRect& screenFrame);
    void close();
    void setNeedsReload();
    void reloadIfNeeded();

    /// Null unless the row can be chosen.
    PNMenuRowView* selectableRowAt(DWPoint point) const;
    PNMenuRowView* rowOfSubmenu(const PNMenu& submenu) const;
    PNMenuRowView* highlightedRow() const { return _highlightedRow; }
    void highlight(PNMenuRowView* row);
    /// Highlights and shows the next row, downward for 1 and upward for -1 and going round, that can be chosen and
    /// that `matches`. Without a highlight it starts at the end.
    void highlightNext(int direction, const std::function<bool(const PNMenuItem&)>& matches = {});

    /// -1 on the arrow at the top, 1 on that at the bottom, and 0 elsewhere or when there is no more that way.
    int scrollDirectionAt(DWPoint point) const;
    void scrollBy(double distance) { scrollTo(_list->bounds().minY() + distance); }

    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

private:
    void reload();
    DWSize makeRows();
    void placeWindow(DWSize rowsSize);
    DWRect windowFrame(DWSize size, double cornerOffset) const;
    PNMenuRowView* rowOfItem(const PNMenuItem* item) const;
    DWPoint pointFromScreen(DWPoint point, const PNView& view) const;
    bool canScroll(int direction) const;
    void scrollTo(double offset);

    std::shared_ptr<PNMenu> _menu;
    Placement _placement;
    std::weak_ptr<PNView> _origin;
    DWRect _screenFrame;

    /// Clips the rows, and scrolls by its bounds.
    std::shared_ptr<PNView> _list;
    std::vector<std::shared_ptr<PNMenuRowView>> _rows;
    PNMenuRowView* _highlightedRow = nullptr;
    bool _needsReload = false;
};
