#pragma once

#include "platform/graphics/DWContext.h"
#include "platform/runtime/PNObject.h"

class PNControl;

/// The replaceable look of a control: it measures and draws, in the control's coordinates, while the control keeps
/// the state and takes the events. A control owns its cell, and a cell can only measure and draw while it has one.
/// Main thread.
class PNCell : public PNObject {
    PN_OBJECT(PNCell, PNObject);

public:
    PNControl* controlView() const { return _controlView; }
    /// Whatever the control stands for.
    const PNValue& representedObject() const { return _representedObject; }
    void setRepresentedObject(PNValue object) { _representedObject = std::move(object); }

    /// The control's natural size. A side may be `PNViewNoInstrinsicMetric`.
    virtual DWSize cellSizeForBounds(const DWRect& bounds) const = 0;
    virtual void drawWithFrame(DWContext& context, const DWRect& frame) const = 0;
    /// The shape that the focus ring goes around.
    virtual DWPath focusRingMaskForFrame(const DWRect& frame) const { return DWPath::roundedRect(frame, 3); }

private:
    friend class PNControl;

    PNControl* _controlView = nullptr;
    PNValue _representedObject;
};
