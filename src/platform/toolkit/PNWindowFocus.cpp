// The first responder and the key-view loop.

#include "platform/runtime/PNNotificationCenter.h"
#include "platform/toolkit/PNApplication.h"
#include "platform/toolkit/PNWindowController.h"
#include "platform/toolkit/accessibility/private/AccessibilityBridge.h"

#include <algorithm>

namespace {

/// Each view before its subviews, and those row by row from the top.
void collectInReadingOrder(const std::shared_ptr<PNView>& view, PNView::Views& views) {
    views.push_back(view);
    PNView::Views subviews = view->subviews();
    // In a view that is not flipped y grows upwards, so the sign turns the order round and the
    // topmost still comes first.
    const double down = view->isFlipped() ? 1 : -1;
    const double onward = view->userInterfaceLayoutDirection() == PNUserInterfaceLayoutDirection::RightToLeft ? -1 : 1;
    const auto sortBy = [](auto first, auto last, auto position) {
        std::stable_sort(first, last, [&](auto& a, auto& b) { return position(a->frame()) < position(b->frame()); });
    };

    sortBy(subviews.begin(), subviews.end(), [down](const DWRect& frame) { return down * frame.midY(); });
    // A row is its topmost view and those after it whose middles lie within half that view's
    // height. With a leader 20 high and its middle at 100, a view with its middle at 110 still
    // belongs to the row, and one at 111 starts the next. Each row is then sorted in the direction
    // of the layout.
    for (auto row = subviews.begin(); row != subviews.end();) {
        const DWRect leader = (*row)->frame();
        const auto rowEnd = std::find_if(row + 1, subviews.end(), [&](const auto& other) {
            return std::abs(other->frame().midY() - leader.midY()) > leader.height() / 2;
        });
        sortBy(row, rowEnd, [onward](const DWRect& frame) { return onward * frame.midX(); });
        row = rowEnd;
    }
    for (const auto& subview : subviews)
        collectInReadingOrder(subview, views);
}

} // namespace

bool PNWindow::isKeyWindow() const {
    return PNApplication::shared().keyWindow() == this;
}

// A borderless child, such as a popup, leaves the keyboard with another window unless it is a
// sheet.
bool PNWindow::canBecomeKeyWindow() const {
    return !_parentWindow || _styleMask != PNWindowStyleMask::Borderless || isSheet();
}

void PNWindow::keyStatusDidChange() {
    didChange("keyWindow");
    // The first responder is still the same, but whether it really has the keyboard also depends
    // on the window being key, so its view is told.
    notifyOfFocusChange(firstResponder());
    PNNotificationCenter::defaultCenter().post(
        isKeyWindow() ? PNWindowDidBecomeKeyNotification : PNWindowDidResignKeyNotification, this);
}

// Never null: without a living responder the window itself stands in, which is how keys reach its
// own `keyDown`.
PNResponder* PNWindow::firstResponder() const {
    const auto responder = _firstResponder.lock();
    return responder ? responder.get() : const_cast<PNWindow*>(this);
}

// Passing null or the window itself clears the focus. The old responder is asked first and may
// refuse, and then nothing has changed. The result is false too when the new one declines,
// although the old one has given up the focus by then.
bool PNWindow::makeFirstResponder(PNResponder* responder) {
    if (!PNAssertMainThread())
        return false;
    const auto next = PNRetain(responder == this ? nullptr : responder);
    const auto previous = _firstResponder.lock();
    if (next == previous)
        return true;
    // A view of another window, or of none, cannot have the focus here.
    if (const auto* view = dynamic_cast<PNView*>(responder); view && view->window() != this)
        return false;
    if (previous && !previous->resignFirstResponder())
        return false;

    auto change = changing("firstResponder");
    // Stored first, since a responder may hand the focus on while it takes it.
    _firstResponder = next;
    const bool isAccepted = !next || next->becomeFirstResponder();
    // Cleared only if the refusing responder is still the stored one. If it passed the focus to
    // another view while being asked, that view keeps it.
    if (!isAccepted && firstResponder() == next.get())
        _firstResponder.reset();
    notifyOfFocusChange(previous.get());
    notifyOfFocusChange(next.get());
    return isAccepted;
}

void PNWindow::notifyOfFocusChange(PNResponder* responder) {
    const auto view = PNRetain(dynamic_cast<PNView*>(responder));
    if (!view)
        return;
    view->viewDidChangeFocus();
    // The view that lost the focus is told through `viewDidChangeFocus` alone. Screen readers hear
    // only of the one that now has it, and only in the key window.
    if (view->isFirstResponder() && isKeyWindow())
        PNAccessibilityPostNotification(*view, PNAccessibilityNotification::FocusChanged);
}

void PNWindow::viewWillLeave(PNView& view) {
    AccessibilityBridge::elementsDidLeave();
    const auto focused = std::dynamic_pointer_cast<PNView>(_firstResponder.lock());
    // A view may refuse to resign, but it is leaving the window, so the focus is taken from it or
    // its descendant anyway.
    if (focused && focused->isDescendantOf(&view) && !makeFirstResponder(nullptr))
        _firstResponder.reset();
}

void PNWindow::viewDidHide(PNView& view) {
    if (firstResponder() != &view)
        return;
    // The nearest ancestor that takes keys goes on getting them.
    PNView* heir = view.superview();
    while (heir && !heir->canBecomeKeyView())
        heir = heir->superview();
    // With no such ancestor this passes null, and the window itself gets the keys.
    makeFirstResponder(heir);
}

PNView::Views PNWindow::viewsInReadingOrder() const {
    PNView::Views views;
    if (_contentView)
        collectInReadingOrder(_contentView, views);
    return views;
}

/// The views at which Tab stops, in order, on its way from `start` until it comes round.
PNView::Views PNWindow::keyViewsAfter(PNView* start) const {
    // From each view the walk follows `nextKeyView` if that view is in this window, else it goes
    // to the next in reading order, and from the last back to the first. With A, B and C, no links
    // and a start at A, it passes B, C and A, and ends on meeting B again: the stops are B and C.
    // A null start has no index, so the walk begins with the first view.
    const PNView::Views all = viewsInReadingOrder();
    const auto indexOf = [&](const PNView* view) {
        return static_cast<std::size_t>(
            std::find_if(all.begin(), all.end(), [view](const auto& v) { return v.get() == view; }) - all.begin());
    };

    PNView::Views stops;
    std::vector<bool> isVisited(all.size());
    for (std::size_t index = indexOf(start); !all.empty();) {
        const std::size_t linked = index < all.size() ? indexOf(all[index]->nextKeyView()) : all.size();
        index = linked < all.size() ? linked : index + 1 < all.size() ? index + 1 : 0;
        // Links may form a loop that leaves out `start`, so the walk ends at any view it meets
        // twice.
        if (isVisited[index])
            break;
        isVisited[index] = true;
        if (all[index].get() != start && all[index]->canBecomeKeyView())
            stops.push_back(all[index]);
    }
    return stops;
}

void PNWindow::selectNextKeyView() {
    const auto stops = keyViewsAfter(dynamic_cast<PNView*>(firstResponder()));
    if (!stops.empty())
        makeFirstResponder(stops.front().get());
}

void PNWindow::selectPreviousKeyView() {
    const auto current = _firstResponder.lock();
    const auto stops = keyViewsAfter(dynamic_cast<PNView*>(current.get()));
    // A container may hand the focus straight back to the view it came from; then the stop before it is meant.
    for (auto stop = stops.rbegin(); stop != stops.rend() && _firstResponder.lock() == current; ++stop)
        makeFirstResponder(stop->get());
}

void PNWindow::recalculateKeyViewLoop() {
    // Without explicit links, `keyViewsAfter` goes by reading order alone.
    if (_contentView)
        _contentView->visitSubtree([](PNView& view) { view.setNextKeyView(nullptr); });
}

void PNWindow::keyDown(const PNEvent& event) {
    using enum PNEventModifierFlags;
    const char32_t key = event.keyCharacter();
    // Tab with Option or Control goes on up the responder chain instead of moving the focus.
    if ((key != PNTabCharacter && key != PNBackTabCharacter) || event.hasModifier(Option | Control))
        Base::keyDown(event);
    else if (key == PNBackTabCharacter || event.hasModifier(Shift))
        selectPreviousKeyView();
    else
        selectNextKeyView();
}

// The controller comes after the window in the chain, unless another next responder has been set.
PNResponder* PNWindow::nextResponder() const {
    PNResponder* next = Base::nextResponder();
    return next ? next : _windowController;
}
