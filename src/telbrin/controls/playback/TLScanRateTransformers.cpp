/*
 * Makes the text of a scan rate label, dropping the sign so that -5 and 5 read alike, with one
 * decimal at most.
 */
#include "telbrin/controls/playback/TLScanRateTransformers.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNFormatter.h"
#include "telbrin/utilities/TLBundle.h"

#include <cmath>

PNValue TLScanTextFieldValueValueTransformer::transformedValue(const PNValue& rate) {
    const auto formatter = PNMake<PNNumberFormatter>();
    formatter->setMaximumFractionDigits(1);
    return PNFormat(TLLocalizedString("%@×"), formatter->stringFromNumber(std::fabs(rate.as<double>())));
}
