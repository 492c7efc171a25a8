#pragma once

#include "platform/toolkit/controls/PNButton.h"

/// The collapsed form of a host scrubber: a button whose cell draws a small playhead over its image.
///
/// Keys: "minValue", "maxValue", "currentValue". Main thread.
class TLStripExpandButton : public PNButton {
    PN_OBJECT(TLStripExpandButton, PNButton);

public:
    /// A new range leaves the value as it is.
    double minValue() const { return _minValue; }
    void setMinValue(double value) { assignShown(PNMinValueBinding, _minValue, value); }
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value) { assignShown(PNMaxValueBinding, _maxValue, value); }
    /// Kept within the range. NaN stands for `minValue`.
    double currentValue() const { return _currentValue; }
    void setCurrentValue(double value);
    /// 0 at `minValue` and 1 at `maxValue`. NaN for an empty or unknown range, and then there is no playhead.
    double normalizedCurrentValue() const;

protected:
    TLStripExpandButton(const DWRect& frame, std::shared_ptr<PNButtonCell> cell);

private:
    static void declareKeys(PNKeys<Self>& keys);

    void assignShown(std::string_view key, double& field, double value);

    double _minValue = 0;
    double _maxValue = 0;
    double _currentValue = 0;
};

class TLStripExpandButtonCell : public PNButtonCell {
    PN_OBJECT(TLStripExpandButtonCell, PNButtonCell);

protected:
    /// Asserts that the control is the `TLStripExpandButton` of the cell's own generation.
    virtual bool assertControlClass() const = 0;

    void drawInteriorWithFrame(DWContext& context, const DWRect& frame) const override;
};
