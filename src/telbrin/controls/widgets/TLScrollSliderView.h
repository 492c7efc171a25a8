#pragma once

#include "platform/toolkit/PNView.h"

class PNSlider;

/// Surrounds a slider, and moves it by a hundredth for each unit that the user scrolls over this view. Main thread.
class TLScrollSliderView final : public PNView {
    PN_OBJECT(TLScrollSliderView, PNView);

public:
    std::shared_ptr<PNSlider> slider() const { return _slider.lock(); }
    void setSlider(std::weak_ptr<PNSlider> slider) { _slider = std::move(slider); }

    void scrollWheel(const PNEvent& event) override;
    void beginGestureWithEvent(const PNEvent& event) override;

private:
    std::shared_ptr<PNSlider> enabledSlider() const;

    std::weak_ptr<PNSlider> _slider;
};
