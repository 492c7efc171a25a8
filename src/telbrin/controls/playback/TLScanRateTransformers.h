#pragma once

#include "platform/runtime/PNValueTransformer.h"

// From the controller's rate to the labels beside the scan buttons, which show while it is scanning their way.

class TLScanBackwardTextFieldHiddenValueTransformer final : public PNValueTransformer {
    PN_OBJECT(TLScanBackwardTextFieldHiddenValueTransformer, PNValueTransformer);

public:
    PNValue transformedValue(const PNValue& rate) override { return rate.as<double>() >= -1; }
};

class TLScanForwardTextFieldHiddenValueTransformer final : public PNValueTransformer {
    PN_OBJECT(TLScanForwardTextFieldHiddenValueTransformer, PNValueTransformer);

public:
    PNValue transformedValue(const PNValue& rate) override { return rate.as<double>() <= 1; }
};

/// "2.5×", whichever the direction.
class TLScanTextFieldValueValueTransformer : public PNValueTransformer {
    PN_OBJECT(TLScanTextFieldValueValueTransformer, PNValueTransformer);

public:
    PNValue transformedValue(const PNValue& rate) override;
};

using TLScanBackwardTextFieldValueValueTransformer = TLScanTextFieldValueValueTransformer;
using TLScanForwardTextFieldValueValueTransformer = TLScanTextFieldValueValueTransformer;
