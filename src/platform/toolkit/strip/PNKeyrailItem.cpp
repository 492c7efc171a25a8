/*
 * Makes the views of groups and spaces on first request and keeps them, so later changes to an
 * item's setup do not reach them. A popover item keeps no record of being shown: it finds the
 * strip through the window of its collapsed view and leaves the state there.
 */
#include "platform/toolkit/strip/PNKeyrailItem.h"

#include "platform/toolkit/controls/PNButton.h"
#include "platform/toolkit/strip/PNKeyrailWindow.h"
#include "platform/toolkit/strip/private/KeyrailView.h"

#include <cmath>

namespace {

// Null also for a view outside a window or in one of another kind, which is how the popover
// methods come to do nothing there.
PNKeyrailWindow* stripOf(const PNView* view) {
    return view ? dynamic_cast<PNKeyrailWindow*>(view->window()) : nullptr;
}

} // namespace

// Groups

PNGroupKeyrailItem::PNGroupKeyrailItem(std::string_view identifier, std::shared_ptr<PNKeyrail> groupKeyrail)
    : PNKeyrailItem(identifier), _groupKeyrail(std::move(groupKeyrail)) {}

std::shared_ptr<PNView> PNGroupKeyrailItem::view() {
    if (!_view) {
        const auto row = PNMake<KeyrailView>(KeyrailView::Width::OfItems);
        row->setUserInterfaceLayoutDirection(_direction);
        // Stored before the bar is shown, since that can run a delegate's code: if it asks for
        // this view, it gets this row and not a second one.
        _view = row;
        row->showKeyrail(_groupKeyrail);
    }
    return _view;
}

// Popovers

PNPopoverKeyrailItem::PNPopoverKeyrailItem(std::string_view identifier, std::shared_ptr<PNKeyrail> popoverKeyrail)
    : PNKeyrailItem(identifier), _popoverKeyrail(std::move(popoverKeyrail)) {}

void PNPopoverKeyrailItem::declareKeys(PNKeys<Self>& keys) {
    keys.action("showPopover:", &Self::showPopover);
    keys.action("dismissPopover:", &Self::dismissPopover);
}

void PNPopoverKeyrailItem::setCollapsedRepresentationImage(std::shared_ptr<PNImage> image) {
    _collapsedRepresentation = PNButton::buttonWithImage(std::move(image), this, "showPopover:");
}

void PNPopoverKeyrailItem::showPopover() {
    if (PNKeyrailWindow* strip = stripOf(_collapsedRepresentation.get()))
        strip->showPopover(*this);
}

void PNPopoverKeyrailItem::dismissPopover() {
    PNKeyrailWindow* strip = stripOf(_collapsedRepresentation.get());
    // The strip may be showing another item's popover, which must stay.
    if (strip && strip->shownPopover().get() == this)
        strip->dismissPopover();
}

// Spaces

PNSpaceKeyrailItem::PNSpaceKeyrailItem(std::string_view identifier, double minimumWidth, double maximumWidth)
    : PNKeyrailItem(identifier), _minimumWidth(minimumWidth), _maximumWidth(maximumWidth) {}

std::shared_ptr<PNView> PNSpaceKeyrailItem::view() {
    if (!_view) {
        _view = PNMake<PNView>();
        _view->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The faintest of wishes, so that an item without any stretches first.
        PNLayoutConstraint::activate(
            {_view->widthAnchor() >= _minimumWidth, (_view->widthAnchor() == _minimumWidth)->withPriority(1)});
        // No constraint stands for an infinite maximum. A small space, with 8 for both limits, is
        // exactly 8 wide; a flexible one, with 0 and infinity, has only the weak wish for 0 and
        // can grow.
        if (std::isfinite(_maximumWidth))
            PNLayoutConstraint::activate({_view->widthAnchor() <= _maximumWidth});
    }
    return _view;
}
