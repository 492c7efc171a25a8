/*
 * Does exact arithmetic on fractions of a second, and builds the time ranges on it. Products are
 * formed in 128 bits; fit() then brings a result back to 64 bits, on a coarser timescale or as an
 * infinity, and marks it when precision was lost. Special times take separate paths, mostly
 * through seconds(), which gives them as infinities or NaN. Ranges rely on the order of times, in
 * which invalid comes last.
 */
#include "platform/runtime/KNTime.h"

#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"

#include <algorithm>
#include <numeric>

namespace {

__extension__ using Wide = __int128;

// Integer division truncates toward zero, so rounding only decides whether to go one step further
// out. The denominator must be positive. For -7/2 the quotient is -3 and the remainder -1: Nearest
// and Down give -4, Up and TowardZero give -3. Halves thus round away from zero.
Wide divide(Wide numerator, Wide denominator, KNRounding rounding) {
    const Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const int sign = numerator < 0 ? -1 : 1;
    const bool goesAwayFromZero = rounding == KNRounding::AwayFromZero ||
                                  (rounding == KNRounding::Nearest && 2 * remainder * sign >= denominator) ||
                                  (rounding == KNRounding::Up && sign > 0) ||
                                  (rounding == KNRounding::Down && sign < 0);
    return remainder != 0 && goesAwayFromZero ? quotient + sign : quotient;
}

KNTime infinity(bool isNegative) {
    return isNegative ? KNTime::negativeInfinity() : KNTime::positiveInfinity();
}

/// The time `value / timescale`, on a coarser scale when the value needs more than 63 bits.
KNTime fit(Wide value, std::int32_t timescale, bool isRounded = false) {
    // The limits are symmetric, so INT64_MIN counts as too large and any result of fit() can be
    // negated within 64 bits.
    constexpr Wide largest = std::numeric_limits<std::int64_t>::max();
    while (value > largest || value < -largest) {
        // One tick per second is the coarsest scale, so what still does not fit becomes an
        // infinity.
        if (timescale == 1)
            return infinity(value < 0);
        value = value / timescale * (timescale / 2);
        timescale /= 2;
        isRounded = true;
    }
    KNTime time(static_cast<std::int64_t>(value), timescale);
    if (isRounded)
        time.flags |= KNTimeFlags::HasBeenRounded;
    return time;
}

KNTime fromTicks(long double ticks, std::int32_t timescale) {
    if (std::isnan(ticks) || timescale <= 0)
        return KNTime::invalid();
    // Also catches infinite input. The bound lies well below 2^127, which keeps the cast to 128
    // bits defined.
    if (std::fabs(ticks) > 1e30L)
        return infinity(ticks < 0);
    const long double whole = std::round(ticks);
    return fit(static_cast<Wide>(whole), timescale, whole != ticks);
}

/// The place of a time's kind in the order of times.
int rank(const KNTime& time) {
    if (!time.isValid())
        return 4;
    if (time.isPositiveInfinity())
        return 3;
    if (time.isIndefinite())
        return 2;
    return time.isNegativeInfinity() ? 0 : 1;
}

} // namespace

KNTime KNTime::fromSeconds(double seconds, std::int32_t timescale) {
    return fromTicks(seconds * timescale, timescale);
}

double KNTime::seconds() const {
    if (isNumeric())
        return static_cast<double>(value) / timescale;
    if (isPositiveInfinity())
        return PNInfinity;
    return isNegativeInfinity() ? -PNInfinity : PNNaN;
}

KNTime KNTime::convertedToScale(std::int32_t newTimescale, KNRounding rounding) const {
    if (!isNumeric())
        return *this;
    if (newTimescale <= 0)
        return invalid();
    const Wide scaled = Wide(value) * newTimescale;
    // A remainder marks the result as rounded: 1/3 on scale 10 gives 10/3, so 3 ticks and the
    // mark, while on scale 90000 it is exactly 30000.
    KNTime time = fit(divide(scaled, timescale, rounding), newTimescale, scaled % timescale != 0);
    // fit() returns a time of epoch 0, so the epoch has to be put back.
    time.epoch = epoch;
    return time;
}

std::string KNTime::description() const {
    if (isNumeric())
        return PNFormat("{%ld/%d = %.3f}", value, timescale, seconds());
    if (isIndefinite())
        return "{indefinite}";
    return isValid() ? PNFormat("{%+f}", seconds()) : "{invalid}";
}

// Special times of the same kind compare equal, so unlike NaN, invalid equals invalid.
std::weak_ordering KNTime::operator<=>(const KNTime& other) const {
    if (!isNumeric() || !other.isNumeric())
        return rank(*this) <=> rank(other);
    if (epoch != other.epoch)
        return epoch <=> other.epoch;
    // Cross-multiplying avoids rounding: 1/2 and 2/4 both give 4. It keeps the order because
    // numeric times have positive timescales.
    return Wide(value) * other.timescale <=> Wide(other.value) * timescale;
}

KNTime KNTime::operator-() const {
    if (isPositiveInfinity() || isNegativeInfinity())
        return infinity(isPositiveInfinity());
    if (!isNumeric())
        return *this;
    KNTime time = fit(-Wide(value), timescale);
    // Negated too, so that a subtraction, which adds the negative, yields the difference of the
    // epochs: 0 for two times of the same round.
    time.epoch = -epoch;
    return time;
}

KNTime KNTime::operator+(const KNTime& other) const {
    // Opposite infinities have no sum. This must come before the next test, which would return one
    // of them.
    if (!isValid() || !other.isValid() || (std::isinf(seconds()) && other == -*this))
        return invalid();
    if (std::isinf(seconds()) || std::isinf(other.seconds()))
        return std::isinf(seconds()) ? *this : other;
    if (isIndefinite() || other.isIndefinite())
        return indefinite();

    constexpr std::int32_t finestScale = 1'000'000'000;
    // The least common multiple keeps the sum exact: 1/2 + 1/3 becomes 3/6 + 2/6 = 5/6. Only when
    // it exceeds 32 bits are both terms rounded to the finest scale.
    const std::int64_t exactScale = std::lcm<std::int64_t>(timescale, other.timescale);
    const bool isExact = exactScale <= std::numeric_limits<std::int32_t>::max();
    const std::int32_t scale = isExact ? static_cast<std::int32_t>(exactScale) : finestScale;
    const auto ticks = [scale](const KNTime& time) {
        return divide(Wide(time.value) * scale, time.timescale, KNRounding::Nearest);
    };
    KNTime sum = fit(ticks(*this) + ticks(other), scale, !isExact);
    sum.epoch = epoch + other.epoch;
    return sum;
}

KNTime KNTime::operator*(double factor) const {
    // Infinities follow floating-point rules: a negative factor flips them, and zero gives NaN and
    // so the invalid time.
    if (!isNumeric())
        return isIndefinite() ? *this : fromSeconds(seconds() * factor);

    // A coarse scale such as whole seconds would round the product away.
    constexpr std::int32_t fineScale = 65536;
    // Rounded up, so the new scale is at least 65536 yet a multiple of the old: 24 gives 2731 and
    // a scale of 65544. A scale already that fine keeps a refinement of 1.
    const std::int32_t refinement = (fineScale - 1) / timescale + 1;
    return fromTicks(static_cast<long double>(value) * refinement * factor, timescale * refinement);
}

bool KNTimeRange::isValid() const {
    return start.isValid() && duration.isValid() && duration.epoch == 0 && duration >= KNTime::zero();
}

bool KNTimeRange::contains(const KNTime& time) const {
    // An invalid time fails the second comparison, since it is ordered after everything else.
    return isValid() && time >= start && time < end();
}

KNTimeRange KNTimeRange::intersection(const KNTimeRange& other) const {
    if (!isValid() || !other.isValid())
        return invalid();
    const KNTime first = std::max(start, other.start);
    const KNTime last = std::min(end(), other.end());
    // Ranges that only touch, such as 0 to 2 and 2 to 5, share no time and give the zero range,
    // which starts at 0, not at 2.
    return first < last ? fromTimeToTime(first, last) : zero();
}

KNTime KNTimeRange::clamp(const KNTime& time) const {
    return isValid() && time.isValid() ? std::min(std::max(time, start), end()) : KNTime::invalid();
}

KNTime KNTimeRange::mapTime(const KNTime& time, const KNTimeRange& target) const {
    // From a range at 10 lasting 4 to one at 100 lasting 2, time 12 is 2 after the start, scaled
    // to 1, and lands on 101. Times outside the range are extrapolated.
    return target.start + mapDuration(time - start, target);
}

KNTime KNTimeRange::mapDuration(const KNTime& length, const KNTimeRange& target) const {
    if (!isValid() || !target.isValid() || isEmpty())
        return KNTime::invalid();
    // Equal durations return the length untouched, which avoids the rounding of a multiplication.
    // Empty ranges were refused above, so the divisor is not zero.
    return duration == target.duration ? length : length * (target.duration.seconds() / duration.seconds());
}

std::string KNTimeRange::description() const {
    return PNFormat("{%@, %@}", start, duration);
}
