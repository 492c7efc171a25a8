/*
 * Gives the Keyband slider a knob class of its own that adds no behaviour to the shared one.
 */
#pragma once

#include "telbrin/strip/shared/TLStripKnobView.h"

/// The knob of a `TLKeybandScrubberInternal`.
class TLKeybandScrubberKnobView : public TLStripKnobView {
    PN_OBJECT(TLKeybandScrubberKnobView, TLStripKnobView);

public:
    explicit TLKeybandScrubberKnobView(const DWRect& frame = {}) : Base(frame) {}
};
