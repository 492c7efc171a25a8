/*
 * Holds a range and a value as keys. The setters share one path, which stores the number and asks
 * for a redraw, and drawing then works out the filled share from all three.
 */
#pragma once

#include "platform/toolkit/PNView.h"

/// A ring that fills clockwise from the top.
///
/// Keys: "minValue", "maxValue", "value". Main thread.
class TLCircularProgressIndicator final : public PNView {
    PN_OBJECT(TLCircularProgressIndicator, PNView);

public:
    ~TLCircularProgressIndicator() override;

    double minValue() const { return _minValue; }
    void setMinValue(double value) { setNumber("minValue", _minValue, value); }
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value) { setNumber("maxValue", _maxValue, value); }
    // Kept as given, not clamped: 120 in a range of 0 to 100 shows no progress at all, rather than
    // a full ring.
    double value() const { return _value; }
    void setValue(double value) { setNumber("value", _value, value); }

    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    void setNumber(std::string_view key, double& field, double value);

    double _minValue = 0;
    double _maxValue = 0;
    double _value = 0;
};
