#pragma once

#include "platform/runtime/PNFormatter.h"

/// Words a number of seconds as vaguely as an estimate deserves: "Less than a minute", "About 3 hours".
class TLEstimatedDurationFormatter : public PNFormatter {
    PN_OBJECT(TLEstimatedDurationFormatter, PNFormatter);

public:
    std::string stringForTimeInterval(double seconds) const;
    /// Anything but a number is "Unknown".
    std::string stringForObjectValue(const PNValue& value) const override;
};
