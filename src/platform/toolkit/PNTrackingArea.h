#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNOptionSet.h"

#include <memory>

class PNResponder;

enum class PNTrackingAreaOptions : unsigned {
    MouseEnteredAndExited = 0x01,
    MouseMoved = 0x02,
    ActiveInKeyWindow = 0x20,
    ActiveInActiveApp = 0x40,
    ActiveAlways = 0x80,
    /// The area is whatever shows of the view, and its own rectangle is ignored.
    InVisibleRect = 0x200,
};
PN_OPTION_SET(PNTrackingAreaOptions);

/// A part of a view whose owner hears when the pointer enters it, moves in it and leaves it, whatever other views
/// lie on top. Nothing is reported while a button is held. See `PNView::addTrackingArea`.
struct PNTrackingArea {
    DWRect rect;
    PNTrackingAreaOptions options;
    std::weak_ptr<PNResponder> owner;
};
