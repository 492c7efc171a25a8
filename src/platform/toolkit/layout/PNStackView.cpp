/*
 * Keeps the ordered list of arranged views and turns changes to it, or to the stack's settings,
 * into requests for new constraints. The setters only store a value and mark the constraints as
 * outdated; `updateConstraints` later rebuilds them all at once. Changes that can show or hide a
 * view go through `applyVisibility` instead, which may also call the delegate. `_members` stays
 * sorted by gravity, and insertion relies on that order.
 */
#include "platform/toolkit/layout/PNStackView.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"

#include <algorithm>

std::shared_ptr<PNStackView> PNStackView::stackViewWithViews(const Views& views) {
    auto stack = PNMake<PNStackView>();
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    for (const auto& view : views)
        stack->addArrangedSubview(view);
    return stack;
}

PNView::Views PNStackView::arrangedSubviews() const {
    return viewsWhere([](const Member&) { return true; });
}

PNView::Views PNStackView::viewsInGravity(PNStackViewGravity gravity) const {
    return viewsWhere([gravity](const Member& member) { return member.gravity == gravity; });
}

PNView::Views PNStackView::detachedViews() const {
    return viewsWhere(&Member::isDetached);
}

void PNStackView::addArrangedSubview(const std::shared_ptr<PNView>& view) {
    // The last member has the greatest gravity in use, so appending with it keeps `_members`
    // sorted.
    addView(view, _members.empty() ? PNStackViewGravity::Leading : _members.back().gravity);
}

void PNStackView::addView(const std::shared_ptr<PNView>& view, PNStackViewGravity gravity) {
    insertView(view, viewsInGravity(gravity).size(), gravity);
}

void PNStackView::insertView(const std::shared_ptr<PNView>& view, std::size_t index, PNStackViewGravity gravity) {
    if (index > viewsInGravity(gravity).size())
        throw PNRangeException("The index lies beyond the views of the gravity");
    // Finds the first member whose gravity is not smaller. With two leading views, one centre and
    // one trailing, index 1 in the centre gives 2 + 1 = 3, just before the trailing view. If the
    // gravity has no views, only index 0 passes the check above.
    const auto start = std::ranges::lower_bound(_members, gravity, {}, &Member::gravity);
    insertMember(view, static_cast<std::size_t>(start - _members.begin()) + index, gravity);
}

void PNStackView::setSpacing(double spacing) {
    if (std::exchange(_spacing, spacing) != spacing)
        setNeedsUpdateConstraints();
}

double PNStackView::spacingAfterView(const PNView& view) const {
    return _members[indexOf(view)].customSpacing.value_or(_spacing);
}

void PNStackView::setCustomSpacing(double spacing, const PNView& afterView) {
    _members[indexOf(afterView)].customSpacing = spacing;
    setNeedsUpdateConstraints();
}

void PNStackView::setDistribution(PNStackViewDistribution distribution) {
    _distribution = distribution;
    setNeedsUpdateConstraints();
}

void PNStackView::setDetachesHiddenViews(bool detaches) {
    // Set before the loop, because `priorityOf` reads it: once it is false, a hidden view regains
    // its stored priority and may be reattached.
    _detachesHiddenViews = detaches;
    for (const auto& view : arrangedSubviews())
        applyVisibility(*view);
}

PNStackViewVisibilityPriority PNStackView::visibilityPriority(const PNView& view) const {
    // The stored priority survives hiding: a view set to 600 reads 0 while it is detached for
    // being hidden, and 600 once shown again.
    return priorityOf(_members[indexOf(view)]);
}

void PNStackView::setVisibilityPriority(PNStackViewVisibilityPriority priority, const PNView& view) {
    if (std::exchange(_members[indexOf(view)].priority, priority) != priority)
        applyVisibility(view);
}

PNLayoutPriority PNStackView::clippingResistancePriority(PNLayoutOrientation orientation) const {
    return _clippingResistance[static_cast<std::size_t>(orientation)];
}

void PNStackView::setClippingResistancePriority(PNLayoutPriority priority, PNLayoutOrientation orientation) {
    _clippingResistance[static_cast<std::size_t>(orientation)] = priority;
    setNeedsUpdateConstraints();
}

void PNStackView::willRemoveSubview(PNView& subview) {
    Base::willRemoveSubview(subview);
    if (std::erase_if(_members, [&](const Member& member) { return member.view.get() == &subview; }) == 0)
        return;
    // The mark belongs to this stack's arrangement, so a view that leaves must not carry it along.
    // The delegate is not told.
    PNLayoutSystem::setDetached(subview, false);
    setNeedsUpdateConstraints();
}

void PNStackView::subviewDidChangeHidden(PNView& subview) {
    Base::subviewDidChangeHidden(subview);
    // `applyVisibility` throws for a view that is not arranged, so plain subviews are filtered out
    // first.
    if (_detachesHiddenViews &&
        std::ranges::any_of(_members, [&](const Member& member) { return member.view.get() == &subview; }))
        applyVisibility(subview);
}

void PNStackView::updateConstraints() {
    Base::updateConstraints();
    rebuildConstraints();
}

std::size_t PNStackView::indexOf(const PNView& view) const {
    const auto member = std::ranges::find(_members, &view, [](const Member& each) { return each.view.get(); });
    if (member == _members.end())
        throw PNInvalidArgumentException(view.description() + " is not arranged in this stack view");
    return static_cast<std::size_t>(member - _members.begin());
}

PNStackViewVisibilityPriority PNStackView::priorityOf(const Member& member) const {
    return _detachesHiddenViews && member.view->isHidden() ? PNStackViewVisibilityPriorityNotVisible : member.priority;
}

PNView::Views PNStackView::viewsWhere(const std::function<bool(const Member&)>& condition) const {
    Views views;
    for (const Member& member : _members)
        if (condition(member))
            views.push_back(member.view);
    return views;
}

void PNStackView::insertMember(const std::shared_ptr<PNView>& view, std::size_t index, PNStackViewGravity gravity) {
    // A view that moves starts afresh: its custom spacing and visibility priority return to the
    // defaults.
    Member member{view, gravity};
    // A view that is arranged already moves.
    const auto former = std::ranges::find(_members, view, &Member::view);
    if (former != _members.end()) {
        // Erasing an earlier member moves the target down by one. Moving B to index 3 in A B C D
        // erases it from index 1 and inserts at 2, which gives A C B D: B still lands before D.
        if (static_cast<std::size_t>(former - _members.begin()) < index)
            --index;
        _members.erase(former);
    }
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(view);

    // The delegate hears only of changes, and a view that arrives hidden has never been attached.
    member.isDetached = priorityOf(member) == PNStackViewVisibilityPriorityNotVisible;
    PNLayoutSystem::setDetached(*member.view, member.isDetached);
    _members.insert(_members.begin() + static_cast<std::ptrdiff_t>(index), std::move(member));
    setNeedsUpdateConstraints();
}
