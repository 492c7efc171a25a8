#pragma once

#include "platform/toolkit/controls/PNControl.h"

enum class PNProgressIndicatorStyle { Bar = 0, Spinning = 1 };

/// Shows that work is going on: as a bar that fills from 0 to 1, or as a wheel that turns and has no value.
///
/// The wheel is turned by the compositor, and costs nothing while it is stopped, hidden or off screen.
///
/// Key: "value". Main thread.
class PNProgressIndicator : public PNPassiveControl {
    PN_OBJECT(PNProgressIndicator, PNPassiveControl);

public:
    explicit PNProgressIndicator(const DWRect& frame = {});

    PNProgressIndicatorStyle style() const { return _style; }
    void setStyle(PNProgressIndicatorStyle style);
    double doubleValue() const { return _value; }
    /// Kept from 0 to 1; NaN is 0.
    void setDoubleValue(double value);

    /// While it is animating the wheel turns, and a bar that is still empty shows a stripe going along it.
    bool isAnimating() const { return _animating; }
    void startAnimation() { assignContent(_animating, true); }
    void stopAnimation() { assignContent(_animating, false); }

    DWSize intrinsicContentSize() const override;
    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

    PNValue accessibilityValue() const override;
    PNValue accessibilityMinValue() const override { return 0.0; }
    PNValue accessibilityMaxValue() const override { return 1.0; }

protected:
    void updateLayer() override;
    void viewDidHide() override { updateMovingPart(); }
    void viewDidUnhide() override { updateMovingPart(); }
    void viewDidMoveToWindow() override { updateMovingPart(); }

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool isWheel() const { return _style == PNProgressIndicatorStyle::Spinning; }
    /// The wheel's square, or the bar.
    DWRect trackRect() const;
    void updateMovingPart();

    PNProgressIndicatorStyle _style = PNProgressIndicatorStyle::Bar;
    double _value = 0;
    bool _animating = false;
    /// The wheel's arc or the bar's stripe, while it moves, and the track that it was made for.
    std::shared_ptr<LMLayer> _movingPart;
    DWRect _movingPartTrack;
};
