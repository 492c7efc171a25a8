/*
 * Works out which window and which tracking areas lie under the pointer, and tells the owners of
 * those areas. follow() records an event's location, modifiers, button state and window family,
 * windowForEvent() picks the window to receive it, and didSendEvent() compares the areas now under
 * the pointer with those in _entered. Changes that come without a pointer event go through
 * setNeedsTracking(), which ends in the same track().
 */
#include "platform/toolkit/private/Pointer.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNRunLoop.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNCursor.h"

#include <algorithm>

namespace {

using enum PNEventMask;
constexpr auto movingEvents = MouseMoved | MouseEntered | AnyMouseDragged;
constexpr auto pointerEvents = movingEvents | MouseExited | AnyMouseDown | AnyMouseUp | ScrollWheel;

PNWindow* topOfFamily(PNWindow* window) {
    while (window && window->parentWindow())
        window = window->parentWindow();
    return window;
}

PNWindow* frontmostWindowAt(PNWindow& window, DWPoint point) {
    if (!window.isVisible())
        return nullptr;
    // Children are searched last to first and before the window itself, so the later of two
    // overlapping children wins. An invisible window takes its whole branch out of the search.
    for (auto child = window.childWindows().rbegin(); child != window.childWindows().rend(); ++child)
        if (PNWindow* found = frontmostWindowAt(**child, point))
            return found;
    // As with views, the top edge belongs to the window and the bottom edge does not.
    const bool isInside = window.frame().contains(DWPoint{point.x, std::nextafter(point.y, -PNInfinity)});
    return isInside && !window.ignoresMouseEvents() ? &window : nullptr;
}

// An area with neither option is active at all times; if both are set, the key window test
// decides.
bool isActive(const PNTrackingArea& area, const PNWindow& window) {
    if (PNHasAny(area.options, PNTrackingAreaOptions::ActiveInKeyWindow))
        return window.isKeyWindow();
    return !PNHasAny(area.options, PNTrackingAreaOptions::ActiveInActiveApp) || PNApplication::shared().isActive();
}

} // namespace

Pointer& Pointer::shared() {
    // Never destroyed, so the `this` that a scheduled check captures stays valid.
    static auto& pointer = *new Pointer;
    return pointer;
}

void Pointer::follow(const PNEvent& event) {
    _modifierFlags = event.modifierFlags;
    if (event.matches(AnyMouseDown | KeyDown | ScrollWheel))
        _toolTip.dismiss();
    if (event.matches(AnyMouseDown | AnyMouseUp | MouseMoved))
        _isButtonDown = event.matches(AnyMouseDown);

    const auto window = event.window.lock();
    if (!window || !event.matches(pointerEvents))
        return;
    const DWPoint location = event.locationOnScreen();
    // Travel of less than half a point does not bring back a hidden cursor.
    if (event.matches(movingEvents) && std::hypot(location.x - _location.x, location.y - _location.y) >= 0.5)
        PNCursor::setHiddenUntilMouseMoves(false);
    _location = location;

    PNWindow* family = topOfFamily(window.get());
    // An exit clears the family only if it is still the current one: when the enter for B is
    // followed before the exit from A, B stays.
    if (event.type != PNEventType::MouseExited)
        _family = PNWeak(family);
    else if (_family.lock().get() == family)
        _family.reset();
    // A nested loop may keep the release to itself.
    if (event.matches(AnyMouseUp | MouseExited))
        setNeedsTracking();
}

PNWindow* Pointer::windowForEvent(const PNEvent& event) {
    PNWindow* window = event.window.lock().get();
    // Drags, releases and pressure stay with the window that took the press, even when the pointer
    // is over another one by now.
    if (event.matches(AnyMouseDragged | AnyMouseUp | Pressure) && !_pressedWindow.expired())
        window = _pressedWindow.lock().get();

    // Climbs one parent at a time while the spot is clear. A pop-up menu, or a window without a
    // parent, takes the event even where it is clear.
    while (window && event.matches(AnyMouseDown | ScrollWheel) && window->parentWindow() &&
           window->level() != PNWindowLevel::PopUpMenu &&
           window->isClearAtPoint(window->convertPointFromScreen(event.locationOnScreen())))
        window = window->parentWindow();

    // A release has been routed by now, so the pressed window can be forgotten. A second call for
    // the same release would no longer find it.
    if (event.matches(AnyMouseDown | AnyMouseUp))
        _pressedWindow = PNWeak(event.matches(AnyMouseDown) ? window : nullptr);
    return window;
}

void Pointer::didSendEvent(const PNEvent& event) {
    if (event.matches(MouseMoved | MouseEntered | MouseExited))
        track(event.type == PNEventType::MouseMoved);
}

void Pointer::setNeedsTracking() {
    // The flag is set only when there is something to check, and further calls before the pass
    // runs add no second one.
    if ((_family.expired() && _entered.empty()) || std::exchange(_isTrackingScheduled, true))
        return;
    const auto check = [this] {
        // Cleared before tracking, so that an owner that changes views in its callback can
        // schedule another pass.
        _isTrackingScheduled = false;
        track(false);
    };
    PNRunLoop::main().perform(check, PNRunLoopMode::Default | PNRunLoopMode::ModalPanel);
}

PNWindow* Pointer::hoveredWindow() const {
    const auto family = _family.lock();
    PNWindow* window = family ? frontmostWindowAt(*family, _location) : nullptr;
    return window && !PNApplication::shared().isBlockedByModalWindow(*window) ? window : nullptr;
}

void Pointer::collectAreas(PNView& view, DWPoint point, std::vector<Entry>& entries) const {
    if (view.isHiddenOrDetached())
        return;
    for (const auto& area : view.trackingAreas()) {
        const DWRect rect =
            PNHasAny(area->options, PNTrackingAreaOptions::InVisibleRect) ? view.visibleRect() : area->rect;
        if (isActive(*area, *view.window()) && view.isMouseInRect(view.convertPointFromView(point, nullptr), rect))
            entries.push_back({PNWeak(&view), area});
    }
    for (const auto& subview : view.subviews())
        collectAreas(*subview, point, entries);
}

void Pointer::track(bool didMove) {
    // Nothing is entered or left while a button is down; follow() schedules a check on the release
    // to catch up.
    if (_isButtonDown)
        return;
    const auto window = PNRetain(hoveredWindow());
    const DWPoint point = window ? window->convertPointFromScreen(_location) : DWPoint();
    std::vector<Entry> current;
    if (window && window->contentView() && !window->attachedSheet()) {
        // Layout comes first, as the areas are tested against the views' geometry.
        window->layoutIfNeeded();
        collectAreas(*window->contentView(), point, current);
    }
    _toolTip.pointerIsOver(window ? window->viewAtPoint(point) : nullptr, didMove);

    // _entered is up to date before any owner is called, and the loops below use local lists, so a
    // callback that tracks again does not disturb them. Going from areas {A, B} to {B, C}, A is
    // left and C entered; with didMove, B and C also get a move.
    const auto previous = std::exchange(_entered, current);
    const auto isAmong = [](const Entry& entry, const std::vector<Entry>& entries) {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.area == entry.area; });
    };
    for (const Entry& entry : previous)
        if (!isAmong(entry, current))
            notify(entry, PNEventType::MouseExited);
    for (const Entry& entry : current) {
        if (!isAmong(entry, previous))
            notify(entry, PNEventType::MouseEntered);
        if (didMove)
            notify(entry, PNEventType::MouseMoved);
    }
}

void Pointer::notify(const Entry& entry, PNEventType type) {
    using enum PNTrackingAreaOptions;
    const auto view = entry.view.lock();
    const auto owner = entry.area->owner.lock();
    const bool isMove = type == PNEventType::MouseMoved;
    if (!view || !owner || !PNHasAny(entry.area->options, isMove ? MouseMoved : MouseEnteredAndExited))
        return;
    // An earlier callback in the same pass may have removed the area from its view. It then hears
    // nothing more, not even its exit.
    if (std::count(view->trackingAreas().begin(), view->trackingAreas().end(), entry.area) == 0)
        return;

    PNWindow* window = view->window();
    const PNEvent event{.type = type,
                        .window = PNWeak(window),
                        .locationInWindow = window ? window->convertPointFromScreen(_location) : _location,
                        .modifierFlags = _modifierFlags,
                        .timestamp = PNClock::now(),
                        .trackingArea = entry.area};
    if (isMove)
        owner->mouseMoved(event);
    else if (type == PNEventType::MouseEntered)
        owner->mouseEntered(event);
    else
        owner->mouseExited(event);
}
