#pragma once

#include "platform/runtime/PNOptionSet.h"

#include <compare>
#include <cstdint>
#include <string>

enum class KNTimeFlags : std::uint32_t {
    Valid = 1,
    HasBeenRounded = 2,
    PositiveInfinity = 4,
    NegativeInfinity = 8,
    Indefinite = 16,
};
PN_OPTION_SET(KNTimeFlags);

enum class KNRounding { Nearest, TowardZero, AwayFromZero, Down, Up };

/// A media time: `value / timescale` seconds, or one of four special times. The default one is invalid.
///
/// Times are ordered −∞ < numbers < indefinite < +∞ < invalid, and 1/2 equals 2/4. Arithmetic never wraps: a result
/// that does not fit loses precision, and then becomes infinite.
struct KNTime {
    constexpr KNTime() = default;
    /// Invalid unless the timescale is positive.
    constexpr KNTime(std::int64_t value, std::int32_t timescale)
        : value(value), timescale(timescale), flags(timescale > 0 ? KNTimeFlags::Valid : KNTimeFlags{}) {}

    static constexpr KNTime invalid() { return {}; }
    static constexpr KNTime zero() { return {0, 1}; }
    static constexpr KNTime indefinite() { return special(KNTimeFlags::Indefinite); }
    static constexpr KNTime positiveInfinity() { return special(KNTimeFlags::PositiveInfinity); }
    static constexpr KNTime negativeInfinity() { return special(KNTimeFlags::NegativeInfinity); }

    /// Rounds to the nearest tick. NaN gives the invalid time, an infinity the infinite one.
    static KNTime fromSeconds(double seconds, std::int32_t timescale = 90000);

    constexpr bool isValid() const { return PNHasAny(flags, KNTimeFlags::Valid); }
    constexpr bool isIndefinite() const { return isValid() && PNHasAny(flags, KNTimeFlags::Indefinite); }
    constexpr bool isPositiveInfinity() const { return isValid() && PNHasAny(flags, KNTimeFlags::PositiveInfinity); }
    constexpr bool isNegativeInfinity() const { return isValid() && PNHasAny(flags, KNTimeFlags::NegativeInfinity); }
    constexpr bool isNumeric() const {
        return isValid() && !isIndefinite() && !isPositiveInfinity() && !isNegativeInfinity();
    }

    /// NaN for the invalid and the indefinite time.
    double seconds() const;
    /// A special time stays as it is.
    KNTime convertedToScale(std::int32_t newTimescale, KNRounding rounding = KNRounding::Nearest) const;
    std::string description() const;

    std::weak_ordering operator<=>(const KNTime& other) const;
    bool operator==(const KNTime& other) const { return (*this <=> other) == 0; }
    KNTime operator-() const;
    KNTime operator+(const KNTime& other) const;
    KNTime operator-(const KNTime& other) const { return *this + -other; }
    KNTime operator*(double factor) const;

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    KNTimeFlags flags{};
    /// Tells the rounds of a repeating timeline apart; it is compared before the value.
    std::int64_t epoch = 0;

private:
    static constexpr KNTime special(KNTimeFlags kind) {
        KNTime time;
        time.flags = KNTimeFlags::Valid | kind;
        return time;
    }
};

/// The times from `start` up to, but without, `end()`. The default range is invalid.
struct KNTimeRange {
    static constexpr KNTimeRange invalid() { return {}; }
    static constexpr KNTimeRange zero() { return {KNTime::zero(), KNTime::zero()}; }
    static KNTimeRange fromTimeToTime(const KNTime& start, const KNTime& end) { return {start, end - start}; }

    /// Both times are valid, and the duration is of epoch 0 and not negative.
    bool isValid() const;
    bool isEmpty() const { return isValid() && duration == KNTime::zero(); }
    KNTime end() const { return isValid() ? start + duration : KNTime::invalid(); }
    bool contains(const KNTime& time) const;
    /// The zero range when the two do not meet.
    KNTimeRange intersection(const KNTimeRange& other) const;
    /// The time nearest to `time` from `start` to `end()`, both included.
    KNTime clamp(const KNTime& time) const;
    /// Maps a time, or a duration, linearly from this range to another.
    KNTime mapTime(const KNTime& time, const KNTimeRange& target) const;
    KNTime mapDuration(const KNTime& length, const KNTimeRange& target) const;
    std::string description() const;

    bool operator==(const KNTimeRange&) const = default;

    KNTime start;
    KNTime duration;
};
