#pragma once

#include "platform/toolkit/PNView.h"

/// A level meter: a row of thin bars that light up from the middle outwards. Key: "doubleValue". Main thread.
class TLAudioLevelIndicatorView final : public PNView {
    PN_OBJECT(TLAudioLevelIndicatorView, PNView);

public:
    using PNView::PNView;

    /// All bars are dark at 0 and below, and lit at 1 and above.
    double doubleValue() const { return _doubleValue; }
    void setDoubleValue(double value);

    DWSize intrinsicContentSize() const override { return {PNViewNoInstrinsicMetric, 9}; }
    void drawRect(DWContext& context, const DWRect& dirtyRect) override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    double _doubleValue = 0;
};
