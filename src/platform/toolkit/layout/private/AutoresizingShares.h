#pragma once

#include "platform/toolkit/PNView.h"

/// The parts of a change in the superview's length that go to a view's origin and to its length, along one axis.
struct AutoresizingShares {
    /// `size` is the superview's, and `frame` counts from its corner.
    AutoresizingShares(PNAutoresizingMask mask, const DWRect& frame, DWSize size, PNLayoutOrientation axis);

    double origin = 0;
    double length = 0;
};
