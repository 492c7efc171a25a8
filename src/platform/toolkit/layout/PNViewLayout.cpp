// The constraint operations of PNView.

#include "platform/runtime/PNException.h"
#include "platform/toolkit/layout/PNLayoutGuide.h"
#include "platform/toolkit/layout/private/PNLayoutNode.h"
#include "platform/toolkit/layout/private/PNLayoutSystem.h"

void PNView::layoutSubtreeIfNeeded() {
    PNLayoutSystem::layOutTreeOf(*this);
}

bool PNView::translatesAutoresizingMaskIntoConstraints() const {
    return layoutNode().translatesMask;
}

void PNView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    // Setting the value it already has returns here, before the given frame is overwritten or a
    // solve is requested.
    if (std::exchange(layoutNode().translatesMask, translates) == translates)
        return;
    // With the mask off, the equations fall back on this frame for the size and origin, so it is
    // recorded at the moment of the switch.
    layoutNode().givenFrame = _frame;
    PNLayoutSystem::setNeedsSolve(*this);
}

const PNLayoutConstraints& PNView::constraints() const {
    return layoutNode().constraints;
}

// Checks and holds the constraints one by one, so those ahead of a rejected one stay held. The
// equations climb from an item through its parents until they meet the holder, which is why an
// item outside this view must be refused here.
void PNView::addConstraints(const PNLayoutConstraints& constraints) {
    const auto contains = [this](const PNLayoutItem* item) { return item && item->layoutNode().isWithin(*this); };
    for (const auto& constraint : constraints) {
        // A constraint without a second attribute, such as a fixed width, is checked by its first
        // item alone.
        const bool hasSecondItem = constraint->secondAttribute() != PNLayoutAttribute::NotAnAttribute;
        if (!contains(constraint->firstItem()) || (hasSecondItem && !contains(constraint->secondItem())))
            throw PNGenericException(layoutNode().name() + " does not contain the items of " +
                                     constraint->description());
        layoutNode().hold(*constraint);
    }
}

void PNView::addLayoutGuide(const std::shared_ptr<PNLayoutGuide>& guide) {
    if (guide->owningView())
        throw PNInvalidArgumentException("The layout guide already belongs to a view");
    guide->layoutNode().owningView = this;
    layoutNode().guides.push_back(guide);
    PNLayoutSystem::setNeedsSolve(*this);
}

void PNView::setNeedsUpdateConstraints() {
    layoutNode().needsUpdateConstraints = true;
    PNLayoutSystem::setNeedsSolve(*this);
}

DWSize PNView::intrinsicContentSize() const {
    return {PNViewNoInstrinsicMetric, PNViewNoInstrinsicMetric};
}

void PNView::invalidateIntrinsicContentSize() {
    // addIntrinsicSize asks the view again only when this cache is empty.
    layoutNode().cachedIntrinsicSize.reset();
    PNLayoutSystem::setNeedsSolve(*this);
}

PNLayoutPriority PNView::contentHuggingPriority(PNLayoutOrientation orientation) const {
    return layoutNode().hugging[static_cast<std::size_t>(orientation)];
}

void PNView::setContentHuggingPriority(PNLayoutPriority priority, PNLayoutOrientation orientation) {
    // The orientation's number is the index, and the equations read slot 0 for widths and slot 1
    // for heights.
    layoutNode().hugging[static_cast<std::size_t>(orientation)] = priority;
    setNeedsUpdateConstraints();
}

void PNView::setContentCompressionResistancePriority(PNLayoutPriority priority, PNLayoutOrientation orientation) {
    layoutNode().compressionResistance[static_cast<std::size_t>(orientation)] = priority;
    PNLayoutSystem::setNeedsSolve(*this);
}

DWSize PNView::fittingSize() {
    return PNLayoutSystem::fittingSize(*this);
}

DWRect PNView::alignmentRectForFrame(const DWRect& frame) const {
    PNEdgeInsets insets = alignmentRectInsets();
    // In a flipped superview y grows downwards, so top and bottom trade places. Without a
    // superview the insets apply as they are.
    if (_superview && _superview->isFlipped())
        std::swap(insets.top, insets.bottom);
    return frame.insetBy(insets);
}
