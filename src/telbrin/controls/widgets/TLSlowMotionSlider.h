#pragma once

#include "platform/toolkit/PNView.h"

class TLSlowMotionSlider;
class TLSlowMotionSliderTrackView;

/// Called from inside the slider's tracking loop.
class TLSlowMotionSliderDelegate {
public:
    virtual void slowMotionSliderMouseDownEventTrackingBegan(TLSlowMotionSlider&) {}
    virtual void slowMotionSliderTracksMouseDownEventWithCurrentValue(TLSlowMotionSlider&, double) {}
    virtual void slowMotionSliderMouseDownEventTrackingEnded(TLSlowMotionSlider&) {}

protected:
    ~TLSlowMotionSliderDelegate() = default;
};

/// Two handles that mark where slow motion starts and ends, as fractions of the content. One pushes the other along.
/// Values that are out of order or not within 0 to 1 give a plain bar without handles.
///
/// The keys "minValue" and "maxValue" notify at the end of the user's drag, and never for a setter. Main thread.
class TLSlowMotionSlider final : public PNView {
    PN_OBJECT(TLSlowMotionSlider, PNView);

public:
    ~TLSlowMotionSlider() override;

    double minValue() const { return _minValue; }
    void setMinValue(double value);
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value);
    void setDelegate(std::weak_ptr<TLSlowMotionSliderDelegate> delegate) { _delegate = std::move(delegate); }

    DWSize intrinsicContentSize() const override { return {PNViewNoInstrinsicMetric, 9}; }
    /// The slider is small, so it also takes clicks around it.
    PNView* hitTest(DWPoint point) override;
    bool mouseDownCanMoveWindow() const override { return false; }
    void mouseDown(const PNEvent& event) override;

protected:
    void didConstruct() override;
    void layout() override;

private:
    /// The value that a drag changes is `startValue` while the pointer is at `startX`.
    struct Drag {
        bool movesMinimum = false;
        double startX = 0;
        double startValue = 0;
    };

    static void declareKeys(PNKeys<Self>& keys);

    bool hasValidRange() const { return 0 <= _minValue && _minValue <= _maxValue && _maxValue <= 1; }
    std::optional<Drag> dragBeginningAt(DWPoint point) const;
    void continueDrag(const Drag& drag, double x);

    double _minValue = 0;
    double _maxValue = 1;
    std::weak_ptr<TLSlowMotionSliderDelegate> _delegate;
    std::shared_ptr<TLSlowMotionSliderTrackView> _trackView;
    std::shared_ptr<PNView> _minHandleView;
    std::shared_ptr<PNView> _maxHandleView;
};
