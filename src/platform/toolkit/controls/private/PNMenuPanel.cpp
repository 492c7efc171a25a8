/*
 * Stacks a menu's visible items as rows in a clipped list, fits the window around them and scrolls
 * by moving the list's bounds. Each reload validates the items, makes all rows anew, places the
 * window again and then finds the highlighted item among the new rows. Row pointers therefore must
 * not be kept across a reload. Requests for a reload are gathered in a flag, so that several
 * changes in a row cost one rebuild.
 */
#include "platform/toolkit/controls/private/PNMenuPanel.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/controls/private/ControlStyle.h"

namespace {

constexpr double screenMargin = 4;
constexpr double arrowHeight = 18;
constexpr double minimumRowWidth = 110;
constexpr double maximumRowWidth = 560;

} // namespace

PNMenuPanel::PNMenuPanel(std::shared_ptr<PNMenu> menu, Placement placement, std::weak_ptr<PNView> origin)
    : _menu(std::move(menu)), _placement(std::move(placement)), _origin(std::move(origin)),
      _list(PNMake<FlippedView>()) {
    setAccessibilityRole(PNAccessibilityRole::Menu);
}

// Opening and closing

void PNMenuPanel::open(const DWRect& screenFrame) {
    _screenFrame = screenFrame.insetBy(screenMargin, screenMargin);
    _list->setClipsToBounds(true);
    addSubview(_list);
    // The menu holds a plain pointer back, which `close` has to clear before the panel goes away.
    _menu->_panel = this;
    reload();

    // Where the screen has moved the window, a list that scrolls can still bring the item to its place.
    if (PNMenuRowView* row = rowOfItem(_placement.item.get())) {
        // With the row's top at 200 in the list and the corner at 50, the list scrolls to 150 and
        // the row shows at 50. `scrollTo` limits this to what the rows allow.
        scrollTo(row->frame().minY() - pointFromScreen(_placement.corner, *_list).y);
        highlight(row->isSelectable() ? row : nullptr);
    }
}

void PNMenuPanel::close() {
    // The highlight is stored in the item, which outlives the panel's rows, so it has to be taken
    // back here.
    highlight(nullptr);
    // A reload that is still queued then finds nothing to do.
    _needsReload = false;
    _menu->_panel = nullptr;
}

// Rows

void PNMenuPanel::setNeedsReload() {
    // Only the request that raises the flag queues a task. If `reloadIfNeeded` is called directly
    // before that, the task finds the flag lowered and does nothing.
    if (!std::exchange(_needsReload, true))
        PNQueue::main().async(ifAlive([this] { reloadIfNeeded(); }));
}

void PNMenuPanel::reloadIfNeeded() {
    if (_needsReload)
        reload();
}

void PNMenuPanel::reload() {
    _menu->validateItems(_origin.lock().get());
    // Lowered after validation, so a reload requested by the validation itself is covered by this
    // one.
    _needsReload = false;
    // Remembers the item rather than the row, because `makeRows` discards the rows.
    const auto highlighted = _highlightedRow ? _highlightedRow->item() : nullptr;
    highlight(nullptr);
    placeWindow(makeRows());
    // Moves nothing by itself, but brings the old offset within the new rows' range and hides the
    // rows out of sight.
    scrollBy(0);
    if (PNMenuRowView* row = rowOfItem(highlighted.get()); row && row->isSelectable())
        highlight(row);
}

DWSize PNMenuPanel::makeRows() {
    _list->setSubviews({});
    _rows.clear();
    DWSize size{minimumRowWidth, 0};
    for (const auto& item : _menu->items())
        if (!item->isHidden())
            size.width = std::fmax(size.width,
                                   _rows.emplace_back(PNMake<PNMenuRowView>(item, _menu->font()))->naturalSize().width);
    // The limits apply after the minimum, so a narrow screen can push the width below
    // `minimumRowWidth`. A row that wants 600 gets 560 on a wide screen.
    size.width = std::ceil(std::fmin(size.width, std::fmin(maximumRowWidth, _screenFrame.width() - 2 * padding)));
    for (const auto& row : _rows) {
        // Heights are rounded up and each row starts where the last one ended, which leaves no
        // gaps for `selectableRowAt` to handle.
        row->setFrame({0, size.height, size.width, std::ceil(row->naturalSize().height)});
        size.height = row->frame().maxY();
        _list->addSubview(row);
    }
    return size;
}

PNMenuRowView* PNMenuPanel::rowOfItem(const PNMenuItem* item) const {
    for (const auto& row : _rows)
        if (row->item().get() == item)
            return row.get();
    return nullptr;
}

PNMenuRowView* PNMenuPanel::rowOfSubmenu(const PNMenu& submenu) const {
    for (const auto& row : _rows)
        if (row->item()->submenu().get() == &submenu)
            return row.get();
    return nullptr;
}

DWPoint PNMenuPanel::pointFromScreen(DWPoint point, const PNView& view) const {
    return view.convertPointFromView(window()->convertPointFromScreen(point), nullptr);
}

PNMenuRowView* PNMenuPanel::selectableRowAt(DWPoint point) const {
    const DWPoint inList = pointFromScreen(point, *_list);
    if (!_list->bounds().insetBy(-padding, 0).contains(inList))
        return nullptr;
    // The rows are in order and touch, so the first one that ends below the point contains it.
    // With ends at 22, 31 and 53, a y of 25 hits the second row, and gives null if that is a
    // separator.
    for (const auto& row : _rows)
        if (inList.y < row->frame().maxY())
            return row->isSelectable() ? row.get() : nullptr;
    return nullptr;
}

// The window

void PNMenuPanel::placeWindow(DWSize rowsSize) {
    // In a screen frame 792 high, rows of 782 just fit with their padding. Rows of 900 get a
    // window of 792 and a list of 756, with 18 above and below for the arrows.
    const bool scrolls = rowsSize.height + 2 * padding > _screenFrame.height();
    const DWSize size{rowsSize.width + 2 * padding, std::fmin(rowsSize.height + 2 * padding, _screenFrame.height())};
    const PNMenuRowView* row = rowOfItem(_placement.item.get());
    window()->setFrame(windowFrame(size, row ? padding + row->frame().minY() : 0));
    // Comes after the window's frame, since the panel's bounds follow from that.
    _list->setFrame(bounds().insetBy(padding, scrolls ? arrowHeight : padding));
}

/// `cornerOffset` is how far the placement's corner lies below the top of the window.
DWRect PNMenuPanel::windowFrame(DWSize size, double cornerOffset) const {
    // The corner is a leading edge and the fallback a trailing one, hence the opposite flags in
    // the two calls.
    const auto leftFor = [&](double edge, bool isLeftEdge) { return isLeftEdge ? edge : edge - size.width; };
    double x = leftFor(_placement.corner.x, !isMirrored());
    if ((x < _screenFrame.minX() || x + size.width > _screenFrame.maxX()) && _placement.fallbackTrailingEdge)
        x = leftFor(*_placement.fallbackTrailingEdge, isMirrored());

    // Screen y grows upward and the origin is the bottom. A corner at 500 with an offset of 49 and
    // a height of 200 puts the top at 549 and the origin at 349.
    double y = _placement.corner.y + cornerOffset - size.height;
    if (y < _screenFrame.minY() && _placement.fallbackBottom)
        y = *_placement.fallbackBottom;

    return {{std::round(PNClamp(x, _screenFrame.minX(), _screenFrame.maxX() - size.width)),
             std::round(PNClamp(y, _screenFrame.minY(), _screenFrame.maxY() - size.height))},
            size};
}

void PNMenuPanel::drawRect(DWContext& context, const DWRect&) {
    ControlStyle::drawPanel(context, DWPath::roundedRect(bounds().insetBy(0.5, 0.5), ControlStyle::panelCornerRadius));
    if (canScroll(-1))
        ControlStyle::drawChevron(context, {bounds().midX(), arrowHeight / 2}, PNRectEdge::MinY, PNColor::labelColor());
    if (canScroll(1))
        ControlStyle::drawChevron(context, {bounds().midX(), bounds().maxY() - arrowHeight / 2}, PNRectEdge::MaxY,
                                  PNColor::labelColor());
}

// The highlight

void PNMenuPanel::highlight(PNMenuRowView* row) {
    // Setting the same row again must not repeat its accessibility notification.
    if (row == _highlightedRow)
        return;
    if (_highlightedRow)
        _highlightedRow->setHighlighted(false);
    _highlightedRow = row;
    if (row)
        row->setHighlighted(true);
}

void PNMenuPanel::highlightNext(int direction, const std::function<bool(const PNMenuItem&)>& matches) {
    const int count = static_cast<int>(_rows.size());
    // Starts just outside the rows, so that the first step lands on the first row going down and
    // on the last going up.
    int index = direction > 0 ? -1 : count;
    for (int candidate = 0; candidate < count; ++candidate)
        if (_rows[candidate].get() == _highlightedRow)
            index = candidate;

    for (int tried = 0; tried < count; ++tried) {
        // Adding `count` keeps the remainder from going negative: from row 0 of 5 upward, (0 - 1 +
        // 5) % 5 is 4. Each row is tried once, and without a match the highlight stays.
        index = (index + direction + count) % count;
        PNMenuRowView& row = *_rows[index];
        if (row.isSelectable() && (!matches || matches(*row.item()))) {
            const DWRect shown = _list->bounds();
            // Scrolls no further than needed. With 100 showing from 0, a row from 140 to 162 moves
            // the offset to 62; a row already in full view moves nothing.
            scrollTo(PNClamp(shown.minY(), row.frame().maxY() - shown.height(), row.frame().minY()));
            return highlight(&row);
        }
    }
}

// Scrolling

bool PNMenuPanel::canScroll(int direction) const {
    if (direction < 0)
        return _list->bounds().minY() > 0;
    return !_rows.empty() && _list->bounds().maxY() < _rows.back()->frame().maxY();
}

int PNMenuPanel::scrollDirectionAt(DWPoint point) const {
    const double y = pointFromScreen(point, *this).y;
    // Goes by height alone, so a point above or below the panel counts as being on that arrow.
    const int direction = y < _list->frame().minY() ? -1 : y >= _list->frame().maxY() ? 1 : 0;
    return direction != 0 && canScroll(direction) ? direction : 0;
}

void PNMenuPanel::scrollTo(double offset) {
    const double end = _rows.empty() ? 0 : _rows.back()->frame().maxY() - _list->bounds().height();
    // Taken before the move, so that the panel is only redrawn when an arrow appears or
    // disappears.
    const std::pair arrows(canScroll(-1), canScroll(1));
    _list->setBoundsOrigin({0, std::round(PNClamp(offset, 0, std::fmax(end, 0)))});
    if (arrows != std::pair(canScroll(-1), canScroll(1)))
        setNeedsDisplay();
    // Rows out of sight are hidden, so that a long menu only draws what shows.
    for (const auto& row : _rows)
        row->setHidden(!row->frame().intersects(_list->bounds()));
}
