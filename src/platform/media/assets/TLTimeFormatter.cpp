#include "platform/media/assets/TLTimeFormatter.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"

void TLTimeFormatter::declareKeys(PNKeys<Self>& keys) {
    keys.add("formatTemplate", &Self::formatTemplate, &Self::setFormatTemplate);
    keys.extend("format").dependsOn("formatTemplate");
}

std::string TLTimeFormatter::stringFromSeconds(double seconds) const {
    if (!std::isfinite(seconds))
        return "--:--";

    // Times are cut off, not rounded, but 0.29 must not show as 0.28 for being stored a hair below it.
    const auto hundredths = PNSaturate<std::int64_t>(std::abs(seconds) * 100 + 1e-3);
    const std::int64_t whole = hundredths / 100;
    const bool hasFraction = _style == TLTimeFormatterStyle::Hundredths;
    const bool hasHours = whole >= 3600 || (_isFullWidth && std::isfinite(_formatTemplate) && _formatTemplate >= 3600);
    const bool hasSign =
        _style == TLTimeFormatterStyle::Remaining || (seconds < 0 && (hasFraction ? hundredths : whole));

    std::string text = hasSign ? "-" : "";
    text += hasHours ? PNFormat("%d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60)
                     : PNFormat("%d:%02d", whole / 60, whole % 60);
    return hasFraction ? text + PNFormat(".%02d", hundredths % 100) : text;
}

std::string TLTimeFormatter::stringForObjectValue(const PNValue& value) const {
    return stringFromSeconds(value.isNumber() ? value.as<double>() : PNNaN);
}
