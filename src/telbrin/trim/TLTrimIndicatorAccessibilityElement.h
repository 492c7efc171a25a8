#pragma once

#include "platform/runtime/PNObject.h"
#include "platform/toolkit/accessibility/PNAccessibility.h"
#include "telbrin/trim/TLTrimViewTypes.h"

/// One part of a trim view as a slider, in seconds. Elements are made on demand. A screen reader may keep one for
/// good, so it holds its view weakly, and has no parent once that has gone. Main thread.
class TLTrimIndicatorAccessibilityElement final : public PNObject, public PNAccessibility {
    PN_OBJECT(TLTrimIndicatorAccessibilityElement, PNObject);

public:
    TLTrimIndicatorAccessibilityElement(std::weak_ptr<TLTrimView> trimView, TLTrimViewPart part)
        : _trimView(std::move(trimView)), _part(part) {}

    std::shared_ptr<TLTrimView> trimView() const { return _trimView.lock(); }
    TLTrimViewPart part() const { return _part; }
    bool isEqual(const PNObject& other) const override;

    PNAccessibilityRole accessibilityRole() const override { return PNAccessibilityRole::Slider; }
    PNAccessibilityOrientation accessibilityOrientation() const override {
        return PNAccessibilityOrientation::Horizontal;
    }
    std::string accessibilityLabel() const override;
    DWRect accessibilityFrame() const override;
    bool isAccessibilityFocused() const override;
    std::shared_ptr<PNAccessibility> accessibilityParent() const override;

    PNValue accessibilityValue() const override;
    PNValue accessibilityMinValue() const override;
    PNValue accessibilityMaxValue() const override;
    void setAccessibilityValue(const PNValue& value) override;
    bool accessibilityPerformIncrement() override { return nudge(1); }
    bool accessibilityPerformDecrement() override { return nudge(-1); }

private:
    bool nudge(int direction);

    const std::weak_ptr<TLTrimView> _trimView;
    const TLTrimViewPart _part;
};
