/*
 * Finds where the curve's x reaches the elapsed fraction, and answers the curve's y there.
 */
#include "platform/layers/LMMediaTimingFunction.h"

namespace {

double bezier(double first, double second, double t) {
    return 3 * (1 - t) * t * ((1 - t) * first + t * second) + t * t * t;
}

} // namespace

double LMMediaTimingFunction::progressAt(double fraction) const {
    // The negated test sends NaN to 0 as well.
    if (!(fraction > 0))
        return 0;
    if (fraction >= 1)
        return 1;
    if (x1 == y1 && x2 == y2)
        return fraction;
    double low = 0;
    double high = 1;
    // Bisection needs x to rise with t, as it does while x1 and x2 are within 0 to 1.
    for (int step = 0; step < 32; ++step) {
        const double middle = (low + high) / 2;
        (bezier(x1, x2, middle) < fraction ? low : high) = middle;
    }
    return bezier(y1, y2, (low + high) / 2);
}
