/*
 * Keeps a draggable view in place through two sets of constraints that take turns. setPlacement
 * turns a mask, a frame and the bounds it was measured in into layout constraints; a drag and a
 * state restoration both end there. mouseDown lifts those constraints, steers the view with two
 * temporary ones in a nested event loop, and then records where it came to rest as the new
 * placement.
 */
#include "telbrin/controls/container/TLMovableView.h"

#include "platform/runtime/PNCoder.h"
#include "platform/runtime/PNException.h"
#include "platform/toolkit/PNWindow.h"
#include "platform/toolkit/layout/PNAutoresizingMaskLayoutConstraint.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

constexpr PNLayoutPriority placementPriority = 498;
constexpr PNLayoutPriority dragPriority = 490;

bool isUsable(const DWRect& rect) {
    return !rect.isEmpty() && rect.isFinite();
}

} // namespace

void TLMovableView::declareKeys(PNKeys<Self>& keys) {
    keys.add("movable", &Self::isMovable, &Self::setMovable);
}

TLMovableView::TLMovableView() {
    setIdentifier("TLMovableView");
}

TLMovableView::~TLMovableView() {
    TLAuditedLogProem(this);
}

void TLMovableView::setPlacement(const Placement& placement) {
    if (!PNParameterAssert(superview(), "[self superview] != nil"))
        return;
    // The member is emptied as the old constraints go, so a placement without a mask, which
    // returns just below, leaves none behind.
    PNLayoutConstraint::deactivate(std::exchange(_placementConstraints, {}));
    _placement = placement;
    if (_placement.autoresizingMask == PNAutoresizingMask::NotSizable)
        return;

    // One unusable rectangle replaces both, since a frame has a meaning only against the bounds it
    // was measured in.
    if (!isUsable(_placement.viewFrame) || !isUsable(_placement.superviewBounds))
        _placement = {_placement.autoresizingMask, frame(), superview()->bounds()};
    _placementConstraints = PNAutoresizingMaskLayoutConstraint::constraintsWithAutoresizingMask(
        _placement.autoresizingMask, *this, _placement.viewFrame, *superview(), _placement.superviewBounds);
    for (const auto& constraint : _placementConstraints)
        constraint->setPriority(placementPriority);
    superview()->addConstraints(_placementConstraints);
}

void TLMovableView::mouseDown(const PNEvent& event) {
    const auto container = PNRetain(superview());
    const auto trackingWindow = PNRetain(window());
    if (!_isMovable || !container || !trackingWindow)
        return;

    // The grip is the pointer's offset from the view's origin. Pressed at (120, 50) on a frame at
    // (100, 40), it is (20, 10). A drag to (150, 70) then gives the origin (130, 60), so left gets
    // 130 and bottom gets -60, because the bottom anchor's constant grows downwards.
    const DWPoint grip = event.locationInView(*container) - frame().origin;
    const auto left = (leftAnchor() == container->leftAnchor() + frame().minX())->withPriority(dragPriority);
    const auto bottom = (bottomAnchor() == container->bottomAnchor() - frame().minY())->withPriority(dragPriority);
    PNLayoutConstraint::deactivate(_placementConstraints);
    container->addConstraints({left, bottom});

    while (const auto next =
               trackingWindow->nextEventMatchingMask(PNEventMask::LeftMouseDragged | PNEventMask::LeftMouseUp)) {
        const DWPoint origin = next->locationInView(*container) - grip;
        left->setConstant(origin.x);
        bottom->setConstant(-origin.y);
        if (next->type == PNEventType::LeftMouseUp)
            break;
    }

    // The last constants must reach the frame before it is read below, so this runs while the drag
    // constraints are still active.
    layoutSubtreeIfNeeded();
    PNLayoutConstraint::deactivate({left, bottom});
    setPlacement({_placement.autoresizingMask, frame(), container->bounds()});
    invalidateRestorableState();
}

void TLMovableView::encodeRestorableStateWithCoder(PNCoder& coder) {
    Base::encodeRestorableStateWithCoder(coder);
    if (_placement.autoresizingMask == PNAutoresizingMask::NotSizable)
        return;
    coder.encode(TLMovableViewRestorableStateAutoresizingMaskKey, _placement.autoresizingMask);
    coder.encodeStruct(TLMovableViewRestorableStateViewFrameKey, frame());
    // Without a superview an empty rectangle is saved; on restoring, setPlacement swaps it for the
    // live frame and bounds.
    coder.encodeStruct(TLMovableViewRestorableStateSuperviewBoundsKey, superview() ? superview()->bounds() : DWRect());
}

void TLMovableView::restoreStateWithCoder(PNCoder& coder) {
    const auto mask = coder.decode<PNValue>(TLMovableViewRestorableStateAutoresizingMaskKey);
    if (mask.isNumber() && mask.as<unsigned>() != 0) {
        setPlacement({mask.as<PNAutoresizingMask>(),
                      coder.decodeStruct<DWRect>(TLMovableViewRestorableStateViewFrameKey),
                      coder.decodeStruct<DWRect>(TLMovableViewRestorableStateSuperviewBoundsKey)});
    }
    Base::restoreStateWithCoder(coder);
}
