/*
 * Pairs the button that a Keyband scrubber collapses into with a cell that checks which control it
 * belongs to. The button creates its cell and passes it to the base.
 */
#pragma once

#include "platform/runtime/PNException.h"
#include "telbrin/strip/shared/TLStripExpandButton.h"

class TLKeybandScrubberExpandButtonCell : public TLStripExpandButtonCell {
    PN_OBJECT(TLKeybandScrubberExpandButtonCell, TLStripExpandButtonCell);

    bool assertControlClass() const override;
};

/// What a `TLKeybandScrubber` collapses into.
class TLKeybandScrubberExpandButton : public TLStripExpandButton {
    PN_OBJECT(TLKeybandScrubberExpandButton, TLStripExpandButton);

public:
    explicit TLKeybandScrubberExpandButton(const DWRect& frame = {})
        : Base(frame, PNMake<TLKeybandScrubberExpandButtonCell>()) {}
};

// Defined after the button because dynamic_cast needs the complete class. A null control view
// fails the check too.
inline bool TLKeybandScrubberExpandButtonCell::assertControlClass() const {
    return PNParameterAssert(dynamic_cast<TLKeybandScrubberExpandButton*>(controlView()) != nullptr,
                             "[controlView isKindOfClass:[TLKeybandScrubberExpandButton class]]");
}
