/*
 * Extrapolates progress along a line through two points: the latest report and a running average
 * of those before it. setProgress moves both points, and the two estimates solve the same line for
 * progress or for date.
 */
#include "telbrin/export/TLProgressEstimator.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNUserDefaults.h"

TLProgressEstimator::TLProgressEstimator() {
    auto& defaults = PNUserDefaults::standardUserDefaults();
    constexpr double usualMemory = 63.0 / 64;
    defaults.registerDefaults({{std::string(TLProgressEstimatorMemoryDefaultsKey), usualMemory}});
    _memory = defaults.doubleForKey(TLProgressEstimatorMemoryDefaultsKey, usualMemory);
}

void TLProgressEstimator::setProgress(double progress) {
    if (!std::isfinite(progress))
        return;
    // The previous report joins the average only now, so the average never includes the newest.
    // With a memory of 63/64, an average of 0 and a previous report of 0.64 give 0.01; a memory of
    // 0 would leave the line through the last two reports.
    if (std::isfinite(_smoothed.progress) && std::isfinite(_smoothed.date))
        _smoothed = {std::lerp(_latest.progress, _smoothed.progress, _memory),
                     std::lerp(_latest.date, _smoothed.date, _memory)};
    else
        _smoothed = _latest;
    _latest = {progress, PNClock::absoluteTime()};
}

// From 0.2 at 10 seconds and 0.4 at 20, second 25 gives 0.5.
double TLProgressEstimator::estimatedProgressForDate(double date) const {
    return _smoothed.progress +
           (_latest.progress - _smoothed.progress) * (date - _smoothed.date) / (_latest.date - _smoothed.date);
}

std::optional<double> TLProgressEstimator::estimatedDateForProgress(double progress) const {
    // Work that stands still divides by zero, and is done infinitely late.
    const double date = _smoothed.date + (_latest.date - _smoothed.date) * (progress - _smoothed.progress) /
                                             (_latest.progress - _smoothed.progress);
    // NaN comes from a missing report, or from 0/0 when progress stands still at the very value
    // asked for.
    return std::isnan(date) ? std::nullopt : std::optional(date);
}
