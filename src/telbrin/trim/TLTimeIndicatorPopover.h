#pragma once

#include "platform/toolkit/controls/PNPopover.h"

class PNTextField;

/// A bubble that shows one time, to the hundredth of a second. Main thread.
class TLTimeIndicatorPopover final : public PNPopover {
    PN_OBJECT(TLTimeIndicatorPopover, PNPopover);

public:
    void updateTimeValue(double seconds);
    const std::string& stringValue() const;

private:
    void didConstruct() override;

    std::shared_ptr<PNTextField> _textField;
};
