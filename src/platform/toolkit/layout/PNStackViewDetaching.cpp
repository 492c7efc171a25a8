// How a stack view decides which of its views to show.

#include "platform/toolkit/layout/PNStackView.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"

#include <algorithm>

// Reads the last solved frames, so the layout must be solved again before the next call. While the
// row overflows, nothing returns. With attached priorities 1000, 500, 500 and 200, the first call
// detaches the 200 and a second, if needed, both 500s; views at 1000 are never detached for lack
// of room. Otherwise only the highest waiting group is tried, even if a lower one would fit.
bool PNStackView::adaptToRoom() {
    auto lowestAttached = PNStackViewVisibilityPriorityMustHold;
    auto highestWaiting = PNStackViewVisibilityPriorityNotVisible;
    for (const Member& member : _members) {
        if (!member.isDetached)
            lowestAttached = std::min(lowestAttached, member.priority);
        else if (isWaiting(member))
            highestWaiting = std::max(highestWaiting, member.priority);
    }

    if (overflows()) {
        if (lowestAttached == PNStackViewVisibilityPriorityMustHold)
            return false;
        detach(
            viewsWhere([&](const Member& member) { return !member.isDetached && member.priority == lowestAttached; }));
        return true;
    }
    const Views next =
        viewsWhere([&](const Member& member) { return isWaiting(member) && member.priority == highestWaiting; });
    if (next.empty() || !hasRoomFor(next))
        return false;
    reattach(next);
    return true;
}

bool PNStackView::overflows() const {
    // Absorbs rounding in the solved frames: at a width of 200, an edge at 200.005 still fits and
    // one at 200.02 does not.
    constexpr double tolerance = 0.01;
    const double width = PNLayoutSystem::solvedFrame(*this).width();
    return std::ranges::any_of(_members, [&](const Member& member) {
        const DWRect rect = member.view->alignmentRectForFrame(PNLayoutSystem::solvedFrame(*member.view));
        return !member.isDetached && (rect.minX() < -tolerance || rect.maxX() > width + tolerance);
    });
}

bool PNStackView::isWaiting(const Member& member) const {
    return member.isDetached && priorityOf(member) > PNStackViewVisibilityPriorityNotVisible;
}

/// Only the solver can tell, since the stack may grow and the views may shrink.
bool PNStackView::hasRoomFor(const Views& views) {
    // Changes only the flags and the constraints, so the delegate hears nothing of the trial. The
    // views must be detached on entry, because the second run marks them detached again. That run
    // also renews the solved frames, so `overflows` has to be read before it.
    const auto solveWith = [&](bool isDetached) {
        markDetached(views, isDetached);
        rebuildConstraints();
        PNLayoutSystem::solveOnTrial(*this);
    };
    solveWith(false);
    const bool hasRoom = !overflows();
    solveWith(true);
    return hasRoom;
}

void PNStackView::applyVisibility(const PNView& view) {
    const Member member = _members[indexOf(view)];
    // A view may not overtake one that waits with an equal or higher priority: a 300 that is
    // unhidden while a 600 waits stays detached, and is left to `adaptToRoom`. With nobody ahead
    // it is reattached without a trial.
    const auto waitsBehind = [&](const Member& other) {
        return other.view != member.view && isWaiting(other) && other.priority >= member.priority;
    };
    setNeedsUpdateConstraints();
    setNeedsLayoutUpwards();
    if (!member.isDetached && priorityOf(member) <= PNStackViewVisibilityPriorityNotVisible)
        detach({member.view});
    else if (isWaiting(member) && std::ranges::none_of(_members, waitsBehind))
        reattach({member.view});
}

void PNStackView::markDetached(const Views& views, bool isDetached) {
    for (Member& member : _members)
        if (std::ranges::find(views, member.view) != views.end())
            member.isDetached = isDetached;
}

/// The controllers above may size things by what is attached, in `viewWillLayout`.
void PNStackView::setNeedsLayoutUpwards() {
    for (PNView* view = this; view; view = view->superview())
        view->setNeedsLayout();
}

void PNStackView::detach(const Views& views) {
    // The delegate may drop the last reference to this stack, which is still used after the call.
    const auto keepAlive = PNRetain(this);
    if (const auto delegate = _delegate.lock())
        delegate->stackViewWillDetachViews(*this, views);
    markDetached(views, true);
    showAttachedViews();
}

void PNStackView::reattach(const Views& views) {
    const auto keepAlive = PNRetain(this);
    markDetached(views, false);
    showAttachedViews();
    if (const auto delegate = _delegate.lock())
        delegate->stackViewDidReattachViews(*this, views);
}

void PNStackView::showAttachedViews() {
    setNeedsUpdateConstraints();
    setNeedsLayoutUpwards();
    // Iterates over a copy, which keeps the loop valid and the views alive should `_members`
    // change meanwhile.
    for (const Member& member : std::vector(_members))
        PNLayoutSystem::setDetached(*member.view, member.isDetached);
}
