/*
 * Turns scrolling into slider steps while an enabled slider is attached, and otherwise passes the
 * events on to the base class.
 */
#include "telbrin/controls/widgets/TLScrollSliderView.h"

#include "platform/runtime/PNNumbers.h"
#include "platform/toolkit/controls/PNSlider.h"

void TLScrollSliderView::scrollWheel(const PNEvent& event) {
    const auto slider = enabledSlider();
    if (!slider)
        return Base::scrollWheel(event);
    // Momentum events are swallowed, so the slider stops with the fingers.
    if (event.momentumPhase != PNEventPhase::None)
        return;

    // Without inversion, a delta of 5 gives -0.05 horizontally but +0.05 vertically. The larger
    // movement wins, and horizontal wins a tie.
    const double unit = event.isDirectionInvertedFromDevice ? 0.01 : -0.01;
    const double horizontal = std::isnan(event.scrollingDeltaX) ? 0 : event.scrollingDeltaX * unit;
    const double vertical = event.scrollingDeltaY * -unit;
    const double step = std::fabs(vertical) > std::fabs(horizontal) ? vertical : horizontal;
    slider->setDoubleValue(PNClamp(slider->doubleValue() + step, slider->minValue(), slider->maxValue()));
    slider->sendAction();
}

void TLScrollSliderView::beginGestureWithEvent(const PNEvent& event) {
    if (!enabledSlider())
        Base::beginGestureWithEvent(event);
}

std::shared_ptr<PNSlider> TLScrollSliderView::enabledSlider() const {
    auto slider = _slider.lock();
    return slider && slider->isEnabled() ? slider : nullptr;
}
