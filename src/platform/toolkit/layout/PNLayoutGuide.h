#pragma once

#include "platform/graphics/DWGeometry.h"
#include "platform/runtime/PNObject.h"
#include "platform/toolkit/layout/PNLayoutItem.h"

/// A rectangle that takes part in layout and draws nothing. It is owned by the view it was added to
/// (`PNView::addLayoutGuide`). Main thread only.
class PNLayoutGuide : public PNObject, public PNLayoutItem {
    PN_OBJECT(PNLayoutGuide, PNObject);

public:
    PNLayoutGuide() : PNLayoutItem(nullptr) {}

    PNView* owningView() const;
    /// In the owning view, as of its last layout.
    DWRect frame() const;
};
