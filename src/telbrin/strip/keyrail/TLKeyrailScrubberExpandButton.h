/*
 * Pairs the scrubber's expand button with a cell of its own, and lets that cell assert that it
 * sits in a button of this class. The button's constructor makes the cell and hands it to the
 * base.
 */
#pragma once

#include "platform/runtime/PNException.h"
#include "telbrin/strip/shared/TLStripExpandButton.h"

class TLKeyrailScrubberExpandButtonCell : public TLStripExpandButtonCell {
    PN_OBJECT(TLKeyrailScrubberExpandButtonCell, TLStripExpandButtonCell);

    // Defined further down, because the dynamic_cast needs the complete button class.
    bool assertControlClass() const override;
};

/// What a `TLKeyrailScrubber` collapses into.
class TLKeyrailScrubberExpandButton : public TLStripExpandButton {
    PN_OBJECT(TLKeyrailScrubberExpandButton, TLStripExpandButton);

public:
    explicit TLKeyrailScrubberExpandButton(const DWRect& frame = {})
        : Base(frame, PNMake<TLKeyrailScrubberExpandButtonCell>()) {}
};

inline bool TLKeyrailScrubberExpandButtonCell::assertControlClass() const {
    // A cell without a control view fails as well, since casting null gives null.
    return PNParameterAssert(dynamic_cast<TLKeyrailScrubberExpandButton*>(controlView()) != nullptr,
                             "[controlView isKindOfClass:[TLKeyrailScrubberExpandButton class]]");
}
