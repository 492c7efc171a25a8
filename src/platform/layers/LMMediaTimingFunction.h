#pragma once

/// The pace of an animation: a cubic Bézier curve from (0, 0) to (1, 1). The default one is linear.
struct LMMediaTimingFunction {
    static constexpr LMMediaTimingFunction linear() { return {}; }
    static constexpr LMMediaTimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    /// The pace of implicit animations.
    static constexpr LMMediaTimingFunction standard() { return {0.25, 0.1, 0.25, 1}; }

    /// The progress after a fraction of the duration: exactly 0 up to 0, and exactly 1 from 1 on.
    double progressAt(double fraction) const;

    bool operator==(const LMMediaTimingFunction&) const = default;

    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;
};
