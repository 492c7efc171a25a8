#pragma once

#include "platform/runtime/PNNumbers.h"

#include <optional>
#include <string_view>

/// A number of the host's defaults, from 0 to 1: how slowly an estimator forgets earlier reports.
inline constexpr std::string_view TLProgressEstimatorMemoryDefaultsKey = "TLProgressEstimatorMemory";

/// Tells when work will be done, by a straight line through a running average of the earlier reports and the latest
/// one. There is no estimate before the second report. Dates are those of `PNClock::absoluteTime`, and may be
/// infinite. A value.
class TLProgressEstimator {
public:
    TLProgressEstimator();

    /// Reports the progress of this moment. One that is not finite is ignored.
    void setProgress(double progress);
    void reset() { _smoothed = _latest = {}; }

    /// NaN without an estimate.
    double estimatedProgressForDate(double date) const;
    std::optional<double> estimatedDateForProgress(double progress) const;

private:
    struct Report {
        double progress = PNNaN;
        double date = PNNaN;
    };

    double _memory;
    Report _smoothed;
    Report _latest;
};
