#pragma once

#include "platform/toolkit/PNView.h"

/// A plain view whose y grows downward, for things that are listed from the top.
class FlippedView : public PNView {
    PN_OBJECT(FlippedView, PNView);

public:
    bool isFlipped() const override { return true; }
};
