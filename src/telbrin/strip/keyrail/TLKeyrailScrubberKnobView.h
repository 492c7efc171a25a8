/*
 * Gives the slider's knob a class of its own, which passes its frame to the shared knob view and
 * adds no behaviour.
 */
#pragma once

#include "telbrin/strip/shared/TLStripKnobView.h"

/// The knob of a `TLKeyrailScrubberInternal`.
class TLKeyrailScrubberKnobView : public TLStripKnobView {
    PN_OBJECT(TLKeyrailScrubberKnobView, TLStripKnobView);

public:
    explicit TLKeyrailScrubberKnobView(const DWRect& frame = {}) : Base(frame) {}
};
