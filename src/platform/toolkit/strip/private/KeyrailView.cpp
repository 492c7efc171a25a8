/*
 * Turns a bar into a row of subviews held together by layout constraints. Showing a bar starts
 * observing it, and each change of its identifiers or its escape key item runs a reload. A reload
 * collects the items anew, compares them by pointer with the old ones, removes only the views that
 * have gone, and then replaces the constraints of the whole row. Adding and removing views can run
 * a controller's code, which may re-enter the reload, so members are swapped out before they are
 * worked on.
 */
#include "platform/toolkit/strip/private/KeyrailView.h"

#include <algorithm>
#include <cmath>

namespace {

/// Under the hugging of labels, buttons and stack views, none of which is to be stretched.
constexpr PNLayoutPriority fillPriority = 240;
/// Under the window's wish to keep its size.
constexpr PNLayoutPriority fitPriority = 499;
// The weakest of the three, so equal widths among flexible spaces give way to filling and fitting.
constexpr PNLayoutPriority equalSpacesPriority = 2;

const PNSpaceKeyrailItem* asSpace(const PNKeyrailItem* item) {
    return dynamic_cast<const PNSpaceKeyrailItem*>(item);
}

} // namespace

void KeyrailView::didConstruct() {
    Base::didConstruct();
    setTranslatesAutoresizingMaskIntoConstraints(false);
}

void KeyrailView::showKeyrail(std::shared_ptr<PNKeyrail> keyrail) {
    if (keyrail == _keyrail)
        return;
    // Dropped first, so that the former bar can no longer cause a reload of the new one.
    _observations.clear();
    _keyrail = std::move(keyrail);
    if (_keyrail)
        for (const auto key : {"defaultItemIdentifiers", "escapeKeyReplacementItem"})
            _observations += observe(*_keyrail, key, [this] { reload(); });
    reload();
}

KeyrailView::Items KeyrailView::itemsOfBar() const {
    Items items;
    const auto add = [&](std::shared_ptr<PNKeyrailItem> item) {
        // An item needs a view, and counts once: its view can have only one place in the row.
        // Identifiers that yield items A, B, A give A, B.
        if (item && item->view() && std::count(items.begin(), items.end(), item) == 0)
            items.push_back(std::move(item));
    };
    if (const auto bar = _keyrail) {
        add(bar->escapeKeyReplacementItem());
        for (const std::string& identifier : PNKeyrail::Identifiers(bar->defaultItemIdentifiers()))
            add(bar->itemForIdentifier(identifier));
    }
    return items;
}

void KeyrailView::reload() {
    // The old items keep their controllers alive until those have disappeared.
    const Items oldItems = std::exchange(_items, itemsOfBar());
    // The exchange leaves the member empty, so a nested reload does not find these constraints
    // again.
    PNLayoutConstraint::deactivate(std::exchange(_rowConstraints, {}));
    // A view that has meanwhile moved to another superview is left there.
    for (const auto& item : oldItems)
        if (item->view()->superview() == this && std::count(_items.begin(), _items.end(), item) == 0)
            item->view()->removeFromSuperview();

    // A controller that appears may change the bar, and so run all this again meanwhile.
    for (const auto& item : Items(_items)) {
        item->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The loop runs over a copy because a nested reload replaces `_items`. An item which that
        // reload dropped must not have its view added again.
        if (std::count(_items.begin(), _items.end(), item) > 0)
            addSubview(item->view());
    }
    // A nested reload may have activated its own row by now; that one is taken down before this
    // one goes up.
    PNLayoutConstraint::deactivate(std::exchange(_rowConstraints, constraintsForRow()));
    PNLayoutConstraint::activate(_rowConstraints);
}

// Chains each view to the trailing edge of the one before. Items 50 and 60 wide lie at 0 to 50 and
// 58 to 118. With a space of 20 between them, the space lies at 50 to 70 and the second item
// starts at 78.
PNLayoutConstraints KeyrailView::constraintsForRow() const {
    PNLayoutConstraints constraints;
    PNLayoutAnchor end = leadingAnchor();
    const PNKeyrailItem* previous = nullptr;
    const PNView* firstFlexibleSpace = nullptr;

    for (const auto& item : _items) {
        const PNView* view = item->view().get();
        const PNSpaceKeyrailItem* space = asSpace(item.get());
        // A space adds its width to the usual gap, rather than a second gap.
        const double gap = previous && !space ? itemSpacing : 0;
        constraints.insert(constraints.end(), {view->leadingAnchor() == end + gap, view->topAnchor() == topAnchor(),
                                               view->bottomAnchor() == bottomAnchor()});
        // An infinite maximum width marks a flexible space. Later ones are tied to the width of
        // the first, so they share the spare room evenly.
        if (space && std::isinf(space->maximumWidth())) {
            if (firstFlexibleSpace)
                constraints.push_back(
                    (view->widthAnchor() == firstFlexibleSpace->widthAnchor())->withPriority(equalSpacesPriority));
            else
                firstFlexibleSpace = view;
        }
        end = view->trailingAnchor();
        previous = item.get();
    }

    // `OfItems` makes the view exactly as wide as the row, or 0 without items. Otherwise both ties
    // to the trailing edge are optional: the weaker one stretches a short row to the edge, and
    // both can give way when the row is too long.
    if (_width == Width::OfItems)
        constraints.push_back(previous ? trailingAnchor() == end : widthAnchor() == 0);
    else if (previous)
        constraints.insert(constraints.end(), {(trailingAnchor() >= end)->withPriority(fitPriority),
                                               (trailingAnchor() == end)->withPriority(fillPriority)});
    return constraints;
}
