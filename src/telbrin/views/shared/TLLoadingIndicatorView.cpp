/*
 * Centres a spinning wheel on the indicator's cover and lets setHidden drive its animation.
 */
#include "telbrin/views/shared/TLLoadingIndicatorView.h"

#include "platform/toolkit/controls/PNProgressIndicator.h"
#include "telbrin/utilities/TLViewAdditions.h"

void TLLoadingIndicatorView::didConstruct() {
    Base::didConstruct();
    _progressIndicator = TLMakeView<PNProgressIndicator>();
    _progressIndicator->setStyle(PNProgressIndicatorStyle::Spinning);
    _progressIndicator->setAppearance(PNAppearance::named(PNAppearanceNameDark));
    addSubview(_progressIndicator);
    PNLayoutConstraint::activate({_progressIndicator->centerXAnchor() == centerXAnchor(),
                                  _progressIndicator->centerYAnchor() == centerYAnchor()});
}

// Needs the wheel that didConstruct makes. Construction does not start it, so a view that is
// visible from the outset turns only after a call with false.
void TLLoadingIndicatorView::setHidden(bool hidden) {
    Base::setHidden(hidden);
    if (hidden)
        _progressIndicator->stopAnimation();
    else
        _progressIndicator->startAnimation();
}
