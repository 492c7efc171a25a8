#pragma once

#include "platform/toolkit/controls/PNControl.h"
#include "platform/toolkit/controls/PNSliderCell.h"

/// Lets the user choose a number from a range, which starts as 0 to 1, by dragging or with the arrow keys, Home and
/// End. It starts out continuous. While the knob is held, what the "value" binding delivers waits for the release.
///
/// Keys: "value", "minValue", "maxValue". Main thread.
class PNSlider : public PNControl {
    PN_OBJECT(PNSlider, PNControl);

public:
    /// A frame that is taller than wide makes a vertical slider, whose minimum is at the bottom.
    explicit PNSlider(const DWRect& frame = {});

    /// Never null.
    std::shared_ptr<PNSliderCell> cell() const { return std::static_pointer_cast<PNSliderCell>(installedCell()); }
    /// A subclass with a cell of its own sets it in its constructor.
    void setCell(std::shared_ptr<PNSliderCell> cell) { installCell(std::move(cell)); }

    /// What was last set, as far as the present range allows; the minimum for NaN. So the value and the range may be
    /// set in any order.
    double doubleValue() const;
    void setDoubleValue(double value) { setNumber("value", _value, value); }
    double minValue() const { return _minValue; }
    void setMinValue(double value) { setNumber("minValue", _minValue, value); }
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value) { setNumber("maxValue", _maxValue, value); }
    /// Where the value lies in the range, from 0 to 1. It is 0 when the range is empty, endless or NaN.
    double normalizedValue() const;

    bool isVertical() const { return _vertical; }
    /// Whether the minimum is on the right.
    bool isMirrored() const;

    /// Follows the pointer in the tracking mode until the button is released.
    void mouseDown(const PNEvent& event) override;
    void keyDown(const PNEvent& event) override;
    void keyUp(const PNEvent& event) override;

    PNAccessibilityOrientation accessibilityOrientation() const override;
    PNValue accessibilityValue() const override { return doubleValue(); }
    PNValue accessibilityMinValue() const override { return _minValue; }
    PNValue accessibilityMaxValue() const override { return _maxValue; }
    void setAccessibilityValue(const PNValue& value) override;
    bool accessibilityPerformIncrement() override;
    bool accessibilityPerformDecrement() override;

protected:
    bool startTracking(const PNEvent& event) override;
    void continueTracking(const PNEvent& event) override;
    void stopTracking(const PNEvent* event) override;
    bool yieldsToScrolling() const override { return false; }
    void applyBinding(std::string_view binding, const PNValue& value) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void setNumber(std::string_view key, double& field, double value);
    bool isAdjustable() const;
    /// Sets a value that the user chose. Answers whether that changed anything.
    bool moveTo(double value);
    bool commit(double value);
    double stepped(int steps) const;
    std::optional<double> valueForKeyEvent(const PNEvent& event) const;
    double along(DWPoint point) const { return _vertical ? point.y : point.x; }
    double valueForKnobCenter(double position) const;

    double _value = 0;
    double _minValue = 0;
    double _maxValue = 1;
    bool _vertical;

    struct Drag {
        /// From the pointer to the middle of the knob.
        double offset = 0;
        bool hasUnsentChange = false;
        std::optional<double> deferredValue;
    } _drag;
};
