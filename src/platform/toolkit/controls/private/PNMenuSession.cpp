/*
 * Runs an open menu as an event loop inside the call that pops it up. The entry points work out a
 * placement, then runAt opens the root window and takes events until the stack of levels is empty,
 * and answers the chosen item. A monitor passes the events to handle, which brings the rows up to
 * date before the pointer or keyboard code sees them. Each entry of the stack is the submenu
 * opened from the entry before it, so levels close from the innermost outward. Ending the session
 * empties the stack, which is also what stops the loop.
 */
#include "platform/toolkit/controls/private/PNMenuSession.h"

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNApplication.h"

#include <algorithm>
#include <cctype>

namespace {

/// Long enough to cross the next rows on the way into a submenu.
constexpr double submenuDelay = 0.2;
// How far the pointer may stray from the opening press and still count as not having moved.
constexpr double clickTolerance = 4;
constexpr double scrollInterval = 1.0 / 60;
constexpr double scrollStep = 8;
constexpr double pointsPerWheelNotch = 48;
/// Between a view and a menu that has had to open above it.
constexpr double gapAboveOrigin = 4;

/// Changes of the modifier keys and a host's own events wait for the menu to close.
constexpr PNEventMask menuEvents = ~(PNEventMask::FlagsChanged | PNEventMask::ApplicationDefined);

// Not an owner: the constructor sets it and the destructor clears it.
PNMenuSession* currentSession = nullptr;

bool hasVisibleItems(const PNMenu& menu) {
    return std::any_of(menu.items().begin(), menu.items().end(), [](const auto& item) { return !item->isHidden(); });
}

// Only ASCII keys can match, and case is ignored, so both "f" and "F" find "File". The bound on
// the key and the cast of the title's byte keep the arguments within what tolower accepts.
bool hasInitial(const PNMenuItem& item, char32_t key) {
    return key < 0x80 && !item.title().empty() &&
           std::tolower(static_cast<unsigned char>(item.title().front())) == std::tolower(static_cast<int>(key));
}

} // namespace

PNMenuSession::PNMenuSession(std::shared_ptr<PNMenu> menu, std::shared_ptr<PNView> origin)
    : _rootMenu(std::move(menu)), _origin(std::move(origin)) {
    currentSession = this;
}

PNMenuSession::~PNMenuSession() {
    // Only when an exception has ended the loop is anything left.
    closeLevelsFrom(0);
    currentSession = nullptr;
}

PNMenuSession* PNMenuSession::current() {
    return currentSession;
}

std::shared_ptr<PNMenuItem> PNMenuSession::run(std::shared_ptr<PNMenuItem> positionedItem, DWPoint location) {
    return runAt(rootPlacement(std::move(positionedItem), location));
}

std::shared_ptr<PNMenuItem> PNMenuSession::runBelow(const DWRect& screenRect,
                                                    PNUserInterfaceLayoutDirection direction) {
    // Kept for makeWindow, which uses it only when there is no view or panel above to take the
    // direction from.
    _layoutDirection = direction;
    // A right-to-left menu hangs from the right end of the rectangle. For one that spans y 100 to
    // 120 the corner is at 100 and the fallback bottom at 128.
    const bool isMirrored = direction == PNUserInterfaceLayoutDirection::RightToLeft;
    // Callers leave their own gap by lowering the rectangle, which has to be made up for above it.
    return runAt({.corner = {isMirrored ? screenRect.maxX() : screenRect.minX(), screenRect.minY()},
                  .fallbackBottom = screenRect.maxY() + 2 * gapAboveOrigin});
}

std::shared_ptr<PNMenuItem> PNMenuSession::runAt(PNMenuPanel::Placement placement) {
    PNApplication& application = PNApplication::shared();
    const PNEvent* opening = application.currentEvent();
    // When no mouse press opened the menu, the pointer's present place stands in, so that a
    // pointer at rest does not light the row that appears under it.
    _openingPress =
        opening && opening->matches(PNEventMask::AnyMouseDown) ? opening->locationOnScreen() : PNEvent::mouseLocation();
    // Retained because opening the menu calls its delegate while this window is still needed.
    const auto parent = PNRetain(_origin                   ? _origin->window()
                                 : application.keyWindow() ? application.keyWindow()
                                                           : application.mainWindow());
    openLevel(_rootMenu, std::move(placement), parent.get());

    const auto input = application.monitorEvents(menuEvents, [this](const PNEvent& event) {
        handle(event);
        return true;
    });
    const auto activity = PNNotificationCenter::defaultCenter().observe(
        PNApplicationDidResignActiveNotification, nullptr, [this](const PNNotification&) { end(nullptr); });
    // The stack is empty after end, and from the start if there was nothing to show. The loop also
    // stops when the root window is hidden by other means or the origin leaves its window.
    const auto isOver = [this] {
        return _levels.empty() || !_levels.front().window->isVisible() || (_origin && !_origin->window());
    };
    while (const auto event = application.nextEventUnless(menuEvents, isOver))
        application.sendEvent(*event);

    // Does nothing after a choice, since only the first call of end counts. If the loop stopped
    // for another reason, it closes what is still open.
    end(nullptr);
    return _chosenItem;
}

void PNMenuSession::end(std::shared_ptr<PNMenuItem> chosenItem) {
    // The flag is set before anything closes, because closing calls delegates, and one that calls
    // end again must not replace the choice.
    if (std::exchange(_hasEnded, true))
        return;
    _chosenItem = std::move(chosenItem);
    closeLevelsFrom(0);
}

// The stack of windows

PNMenuPanel::Placement PNMenuSession::rootPlacement(std::shared_ptr<PNMenuItem> item, DWPoint location) const {
    // Without an origin the location is taken to be on the screen already.
    if (!_origin)
        return {location, std::move(item)};
    PNMenuPanel::Placement placement{_origin->convertRectToScreen({location, {}}).origin, std::move(item)};
    // A menu that hangs from a button opens upward when it must, and so leaves the button in sight.
    const double top = _origin->convertRectToScreen(_origin->bounds()).maxY();
    // With the origin's top at 130, a corner at 100 is 30 below it, so a menu that must open
    // upward has its bottom at 134. A corner at 20 is 110 below, and the bottom is then the corner
    // itself. A positioned item gets no such fallback.
    const bool isSmall = top - placement.corner.y < 64;
    if (!placement.item)
        placement.fallbackBottom = isSmall ? top + gapAboveOrigin : placement.corner.y;
    return placement;
}

// Must run before the new level is pushed: an empty stack means that this is the root menu, and
// otherwise the last level is the parent whose appearance and direction are taken over.
std::shared_ptr<PNWindow> PNMenuSession::makeWindow(const PNMenu& menu, const std::shared_ptr<PNMenuPanel>& panel,
                                                    PNWindow* parent) const {
    auto window = PNMake<PNWindow>(DWRect(), PNWindowStyleMask::Borderless, parent ? parent->screen() : nullptr);
    window->setOpaque(false);
    window->setBackgroundColor(PNColor::clearColor());
    window->setLevel(PNWindowLevel::PopUpMenu);
    // Screen readers name the menu by its title, or else by the control that it drops from.
    const bool dropsFromOrigin = _levels.empty() && _origin && menu.title().empty();
    const std::string name = dropsFromOrigin ? _origin->accessibilityLabel() : menu.title();
    window->setTitle(name);
    panel->setAccessibilityLabel(name);
    window->setContentView(panel);
    const PNView* above = _levels.empty() ? _origin.get() : _levels.back().panel.get();
    window->setAppearance(menu.appearance().value_or(above ? above->effectiveAppearance() : PNAppearance()));
    if (above)
        panel->setUserInterfaceLayoutDirection(above->userInterfaceLayoutDirection());
    else if (_layoutDirection)
        panel->setUserInterfaceLayoutDirection(*_layoutDirection);
    return window;
}

void PNMenuSession::openLevel(const std::shared_ptr<PNMenu>& menu, PNMenuPanel::Placement placement, PNWindow* parent) {
    const auto delegate = menu->delegate();
    // The delegate comes before the test for visible items, since it may add, hide or remove them
    // here.
    if (delegate)
        delegate->menuNeedsUpdate(*menu);
    if (delegate)
        delegate->menuWillOpen(*menu);
    // Either call to the delegate may have ended the session. A menu that is not shown after all
    // still gets its menuDidClose, to match the menuWillOpen.
    if (_hasEnded || !hasVisibleItems(*menu)) {
        if (delegate)
            delegate->menuDidClose(*menu);
        return;
    }

    const auto panel = PNMake<PNMenuPanel>(menu, std::move(placement), _origin);
    const auto window = makeWindow(*menu, panel, parent);
    // On the stack before it opens, so that if the session ends during open, closeLevelsFrom finds
    // this level too. The check after open then keeps a closed window from being put on screen.
    _levels.push_back({window, panel});
    panel->open((parent ? parent : window.get())->screen()->visibleFrame());
    if (_hasEnded)
        return;
    // Only a menu without a parent window is made key here.
    if (parent)
        parent->addChildWindow(window);
    else
        window->makeKeyAndOrderFront();
}

void PNMenuSession::closeLevelsFrom(std::size_t level) {
    // Both timers stop even if no level closes, as their callbacks refer to a level that may be
    // about to go.
    _submenuTimer.invalidate();
    _scrollTimer.invalidate();
    while (_levels.size() > level) {
        // Taken off the stack first, so that code called while it closes sees only the levels that
        // remain. The local copy keeps the window and panel alive until the delegate has been
        // told. With three levels open, closing from 1 closes level 2, then level 1, and leaves
        // the root.
        const Level closing = std::move(_levels.back());
        _levels.pop_back();
        closing.panel->close();
        if (PNWindow* parent = closing.window->parentWindow())
            parent->removeChildWindow(*closing.window);
        closing.window->orderOut();
        if (const auto delegate = closing.panel->menu()->delegate())
            delegate->menuDidClose(*closing.panel->menu());
    }
}

void PNMenuSession::showHighlightedSubmenu(std::size_t level) {
    // A copy, and the row is retained as well, because closing and opening below change the vector
    // and call delegates.
    const Level above = _levels[level];
    const auto row = PNRetain(above.panel->highlightedRow());
    const auto submenu = row ? row->item()->submenu() : nullptr;
    if (level + 1 < _levels.size() && _levels[level + 1].panel->menu() == submenu)
        return;
    closeLevelsFrom(level + 1);
    // The end of the session is tested after closing, since a delegate may have brought it about.
    // A submenu that already has a window is not opened a second time.
    if (!submenu || submenu->window() || _hasEnded)
        return;

    // The submenu starts at the row's right edge, or at its left edge in a mirrored panel, and the
    // opposite edge is the fallback.
    const DWRect rowFrame = row->convertRectToScreen(row->bounds());
    const bool isMirrored = above.panel->isMirrored();
    openLevel(submenu,
              {.corner = {isMirrored ? rowFrame.minX() : rowFrame.maxX(), rowFrame.maxY() + PNMenuPanel::padding},
               .fallbackTrailingEdge = isMirrored ? rowFrame.maxX() : rowFrame.minX()},
              above.window.get());
}

/// So that input never meets a row whose item has gone.
void PNMenuSession::catchUpWithItems() {
    // The size is read afresh on each pass, as the body may shorten the stack. A submenu whose
    // item has lost its row closes together with all the levels inside it.
    for (std::size_t level = 0; level < _levels.size(); ++level) {
        const auto panel = _levels[level].panel;
        panel->reloadIfNeeded();
        if (level + 1 < _levels.size() && !panel->rowOfSubmenu(*_levels[level + 1].panel->menu()))
            closeLevelsFrom(level + 1);
    }
}

// Searches from the innermost level, so that where windows overlap the submenu wins over its
// parent. The decrement inside the condition lets the unsigned index stop at zero, and an empty
// stack gives no level.
std::optional<std::size_t> PNMenuSession::levelAt(DWPoint point) const {
    for (std::size_t level = _levels.size(); level-- > 0;)
        if (_levels[level].window->frame().contains(point))
            return level;
    return std::nullopt;
}

bool PNMenuSession::activate(PNMenuRowView& row) {
    for (std::size_t level = 0; level < _levels.size(); ++level) {
        if (row.window() != _levels[level].window.get())
            continue;
        // Highlighting comes first because showHighlightedSubmenu works from the panel's
        // highlighted row.
        _levels[level].panel->highlight(&row);
        if (row.item()->submenu())
            showHighlightedSubmenu(level);
        else
            end(row.item());
        return true;
    }
    return false;
}

// The pointer

void PNMenuSession::handle(const PNEvent& event) {
    using enum PNEventMask;
    catchUpWithItems();
    // The handlers below count on at least one level; with none, the index of the last one would
    // wrap round.
    if (_levels.empty())
        return;
    if (event.matches(MouseMoved | AnyMouseDragged))
        hover(event.locationOnScreen());
    else if (event.matches(AnyMouseDown))
        press(event.locationOnScreen());
    else if (event.matches(AnyMouseUp))
        release(event.locationOnScreen());
    else if (event.matches(ScrollWheel))
        scroll(event);
    else if (event.matches(KeyDown))
        handleKey(event);
}

void PNMenuSession::hover(DWPoint point) {
    // An offset of 2 and 3 points is a distance of about 3.6 and is ignored, while 3 and 3 is
    // about 4.2 and goes on. From then on the spot is forgotten, and coming back to it counts as
    // any other movement.
    if (_openingPress && std::hypot(point.x - _openingPress->x, point.y - _openingPress->y) <= clickTolerance)
        return;
    _openingPress.reset();

    // The way to the innermost menu stays lit, except in the menu that the pointer is in.
    const auto hovered = levelAt(point);
    // Outside all the menus the innermost level is used. With three levels open and the pointer in
    // level 1, level 0 lights the row that leads to level 1, level 2 loses its highlight, and
    // level 1 follows the pointer.
    const std::size_t level = hovered.value_or(_levels.size() - 1);
    for (std::size_t above = 0; above < level; ++above)
        _levels[above].panel->highlight(_levels[above].panel->rowOfSubmenu(*_levels[above + 1].panel->menu()));
    for (std::size_t below = level + 1; below < _levels.size(); ++below)
        _levels[below].panel->highlight(nullptr);

    PNMenuPanel& panel = *_levels[level].panel;
    PNMenuRowView* row = panel.selectableRowAt(point);
    // Only a change of row restarts the delay, so moving about within a row does not put its
    // submenu off.
    if (row != panel.highlightedRow()) {
        panel.highlight(row);
        _submenuTimer.invalidate();
        // A row without a submenu needs the timer too if a deeper menu is open, since that menu
        // then has to close. The captured index stays valid because closeLevelsFrom stops the
        // timer.
        if (level + 1 < _levels.size() || (row && row->item()->submenu()))
            _submenuTimer = PNTimer::after(
                submenuDelay, [this, level] { showHighlightedSubmenu(level); }, PNRunLoopMode::Common);
    }
    if (hovered && panel.scrollDirectionAt(point) != 0)
        scrollWhileOnArrow(level, point);
    else
        _scrollTimer.invalidate();
}

void PNMenuSession::scrollWhileOnArrow(std::size_t level, DWPoint point) {
    // A running timer is left alone, so further movement on the arrow does not restart it.
    if (_scrollTimer.isValid())
        return;
    // Asks for the direction at every step, and stops once there is nothing more to scroll at that
    // point. Steps of 8 points at 60 a second make 480 points a second.
    const auto step = [this, panel = _levels[level].panel, point] {
        const int direction = panel->scrollDirectionAt(point);
        panel->scrollBy(direction * scrollStep);
        if (direction == 0)
            _scrollTimer.invalidate();
    };
    _scrollTimer = PNTimer::every(scrollInterval, step, PNRunLoopMode::Common);
}

void PNMenuSession::press(DWPoint point) {
    // Cleared before hover, which would otherwise ignore a second press on the opening spot.
    _openingPress.reset();
    if (levelAt(point))
        hover(point);
    else
        end(nullptr);
}

/// A release beside the items leaves the menu open: a click that slips a little should not lose it.
void PNMenuSession::release(DWPoint point) {
    // Hover goes first since it forgets the opening press once the pointer has moved away.
    // Pressing, dragging to an item and letting go therefore chooses it, while a click on the spot
    // leaves the menu open.
    hover(point);
    const auto level = levelAt(point);
    if (_openingPress || !level)
        return;
    // Retained because choosing the item closes the panel that shows the row.
    if (const auto row = PNRetain(_levels[*level].panel->selectableRowAt(point)))
        activate(*row);
}

void PNMenuSession::scroll(const PNEvent& event) {
    const std::size_t level = levelAt(event.locationOnScreen()).value_or(_levels.size() - 1);
    // Precise deltas count as points. Others are scaled so that one whole notch scrolls 48 points.
    const double factor = event.hasPreciseScrollingDeltas ? 1 : pointsPerWheelNotch / PNEvent::wheelNotch;
    _levels[level].panel->scrollBy(-event.scrollingDeltaY * factor);
    // The rows have moved under a pointer that may be still, so the highlight is worked out again.
    hover(event.locationOnScreen());
}

// The keyboard

void PNMenuSession::handleKey(const PNEvent& event) {
    // A submenu that the pointer was waiting for must not open once the keyboard has taken over.
    // Keys go to the innermost panel.
    _submenuTimer.invalidate();
    const auto panel = _levels.back().panel;
    const char32_t key = event.keyCharacter();
    switch (key) {
    case PNDownArrowFunctionKey:
    case PNTabCharacter: return panel->highlightNext(1);
    case PNUpArrowFunctionKey:
    case PNBackTabCharacter: return panel->highlightNext(-1);
    case PNHomeFunctionKey:
    // Without a highlight the search starts from an end of the menu rather than from the present
    // row.
    case PNEndFunctionKey: panel->highlight(nullptr); return panel->highlightNext(key == PNHomeFunctionKey ? 1 : -1);
    case PNLeftArrowFunctionKey:
    case PNRightArrowFunctionKey:
        // The arrow that points towards the submenu enters it: right as a rule, left in a mirrored
        // panel.
        if ((key == PNRightArrowFunctionKey) != panel->isMirrored())
            return enterSubmenu();
        // The lower bound of 1 keeps the root menu open: with three levels this closes the last,
        // and with one it closes none.
        return closeLevelsFrom(std::max<std::size_t>(_levels.size() - 1, 1));
    case PNEscapeCharacter: return _levels.size() > 1 ? closeLevelsFrom(_levels.size() - 1) : end(nullptr);
    case PNCarriageReturnCharacter:
    case U' ':
        // The key that opened the menu may still be held.
        if (const PNMenuRowView* row = panel->highlightedRow(); row && !event.isARepeat)
            row->item()->submenu() ? enterSubmenu() : end(row->item());
        return;
    default: return panel->highlightNext(1, [key](const PNMenuItem& item) { return hasInitial(item, key); });
    }
}

void PNMenuSession::enterSubmenu() {
    const std::size_t depth = _levels.size();
    showHighlightedSubmenu(depth - 1);
    // The depth tells whether a submenu did open. It does not grow when the row has none, when the
    // submenu has no visible items or when a delegate ends the session.
    if (_levels.size() > depth)
        _levels.back().panel->highlightNext(1);
}
