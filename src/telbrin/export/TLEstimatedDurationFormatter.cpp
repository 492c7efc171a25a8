/*
 * Turns seconds into a localized phrase that gets coarser as they grow; the upper bounds are
 * tested in ascending order, so each test relies on the earlier ones having failed.
 */
#include "telbrin/export/TLEstimatedDurationFormatter.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"
#include "telbrin/utilities/TLBundle.h"

namespace {

std::string roundedUp(double units, std::string_view keyForOne, std::string_view keyForMore) {
    // 70 seconds make 1.17 minutes and count as 2, while exactly 60 still read "About a minute".
    const auto count = PNSaturate<std::int64_t>(std::ceil(units));
    return count < 2 ? TLLocalizedString(keyForOne) : PNFormat(TLLocalizedString(keyForMore), count);
}

} // namespace

std::string TLEstimatedDurationFormatter::stringForTimeInterval(double seconds) const {
    // NaN would fail every comparison below and be worded as hours.
    if (!std::isfinite(seconds))
        return TLLocalizedString("Unknown");
    if (seconds <= 12)
        return PNFormat(TLLocalizedString("About %d seconds"), seconds <= 6 ? 5 : 10);
    if (seconds <= 50)
        return TLLocalizedString("Less than a minute");
    // This covers up to 55 minutes; 3301 seconds are 0.92 hours, which round up to "About an
    // hour".
    if (seconds <= 3300)
        return roundedUp(seconds / 60, "About a minute", "About %lld minutes");
    return roundedUp(seconds / 3600, "About an hour", "About %lld hours");
}

std::string TLEstimatedDurationFormatter::stringForObjectValue(const PNValue& value) const {
    return stringForTimeInterval(value.isNumber() ? value.as<double>() : PNNaN);
}
