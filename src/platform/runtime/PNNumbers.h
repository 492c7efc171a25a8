#pragma once

#include <cmath>
#include <concepts>
#include <limits>

/// "No value", for times in seconds and other quantities.
inline constexpr double PNNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double PNInfinity = std::numeric_limits<double>::infinity();

/// Truncates toward zero. NaN gives 0, and a value out of range the nearest limit.
template <std::integral Integer>
Integer PNSaturate(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<Integer>(value);
}

/// Unlike `std::clamp`, defined for every input: a NaN bound is ignored, a NaN value gives `low`, and `high` wins
/// when the bounds cross.
inline double PNClamp(double value, double low, double high) {
    return std::fmin(std::fmax(value, low), high);
}

/// Equality under which "no value" equals itself.
inline bool PNIsSameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
