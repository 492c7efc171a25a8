/*
 * Passes the slider's tracking steps on to a weakly held delegate and supplies the Keyrail knob
 * and time formatter. The delegate is locked anew for each step, so one that has gone away is
 * skipped.
 */
#include "telbrin/strip/keyrail/TLKeyrailScrubberInternal.h"

#include "telbrin/strip/keyrail/TLKeyrailScrubberKnobView.h"
#include "telbrin/strip/keyrail/TLShadowTimeFormatter.h"

TLKeyrailScrubberInternal::TLKeyrailScrubberInternal(const DWRect& frame)
    : Base(frame, PNMake<TLKeyrailScrubberKnobView>()) {}

bool TLKeyrailScrubberInternal::willStartTracking() {
    const auto delegate = _delegate.lock();
    // Without a delegate the touch is accepted, so the slider also works by itself.
    return !delegate || delegate->keyrailScrubberWillStartTracking(*this);
}

void TLKeyrailScrubberInternal::didStopTracking() {
    if (const auto delegate = _delegate.lock())
        delegate->keyrailScrubberDidStopTracking(*this);
}

// The thumbnail depends on the value alone, and the position is ignored. A null answer is handed
// to the knob too.
void TLKeyrailScrubberInternal::updateKnobThumbnail(double, double value) {
    if (const auto delegate = _delegate.lock())
        knobView()->setThumbnail(delegate->keyrailScrubberThumbnailForTime(*this, value));
}

std::shared_ptr<TLTimeFormatter> TLKeyrailScrubberInternal::makeShadowTimeFormatter() const {
    return PNMake<TLShadowTimeFormatter>();
}
