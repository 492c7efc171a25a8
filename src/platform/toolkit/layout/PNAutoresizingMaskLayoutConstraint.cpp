/*
 * Turns an autoresizing mask into four equations that tie a subitem's left edge, width, top edge
 * and height to the far edges and the size of its superitem. Each takes the superitem's anchor
 * less its present value, which is zero at the given bounds, so the frame holds there, and any
 * later change counts by the share of the part concerned.
 */
#include "platform/toolkit/layout/PNAutoresizingMaskLayoutConstraint.h"

#include "platform/toolkit/layout/private/AutoresizingShares.h"

PNLayoutConstraints PNAutoresizingMaskLayoutConstraint::constraintsWithAutoresizingMask(PNAutoresizingMask mask,
                                                                                        const PNView& subitem,
                                                                                        const DWRect& frame,
                                                                                        const PNView& superitem,
                                                                                        const DWRect& bounds) {
    const AutoresizingShares across(mask, frame, bounds.size, PNLayoutOrientation::Horizontal);
    const AutoresizingShares upright(mask, frame, bounds.size, PNLayoutOrientation::Vertical);
    // Unflipped, the origin's share is that of the space below. Shares of 0.25 there and 0.5 for
    // the height leave 0.25 above.
    const double topShare = superitem.isFlipped() ? upright.origin : 1 - upright.origin - upright.length;

    // Both alignment rectangles, with y pointing down as it does in constraints.
    const auto aligned = [](DWRect rect, const PNEdgeInsets& insets) {
        return rect.insetBy({insets.bottom, insets.left, insets.top, insets.right});
    };
    const double top = superitem.isFlipped() ? frame.minY() : bounds.height() - frame.maxY();
    const DWRect inner = aligned({{frame.minX(), top}, frame.size}, subitem.alignmentRectInsets());
    const DWRect outer = aligned({{}, bounds.size}, superitem.alignmentRectInsets());

    // With a width share of 0.5, a subitem 80 wide becomes 90 when its superitem grows from 200 to
    // 220.
    return {
        subitem.leftAnchor() == (superitem.rightAnchor() - outer.maxX()) * across.origin + inner.minX(),
        subitem.widthAnchor() == (superitem.widthAnchor() - outer.width()) * across.length + inner.width(),
        subitem.topAnchor() == (superitem.bottomAnchor() - outer.maxY()) * topShare + inner.minY(),
        subitem.heightAnchor() == (superitem.heightAnchor() - outer.height()) * upright.length + inner.height(),
    };
}
