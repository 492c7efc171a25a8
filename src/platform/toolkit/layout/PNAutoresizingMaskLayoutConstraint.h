#pragma once

#include "platform/toolkit/PNView.h"

/// An autoresizing mask in the form of constraints.
struct PNAutoresizingMaskLayoutConstraint {
    /// Four constraints, not yet active, that put `subitem` at `frame` while its superview `superitem` has these
    /// bounds. A change of the bounds is shared among the flexible parts, in proportion to their lengths.
    static PNLayoutConstraints constraintsWithAutoresizingMask(PNAutoresizingMask mask, const PNView& subitem,
                                                               const DWRect& frame, const PNView& superitem,
                                                               const DWRect& bounds);
};
