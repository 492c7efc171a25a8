#pragma once

#include <cstddef>
#include <optional>
#include <string>

class PNCoder;

/// A number that moves linearly with time: anchorValue + rate × (t − anchorTimeStamp). With one, a display follows
/// the playing time at any frame rate without asking the player.
///
/// It is three doubles, passed and shared between threads by copy; "no timing" is an empty
/// `std::optional<TLValueTiming>`, which a key carries as null. Timings that describe the same line are equal
/// wherever they are anchored, and all whose value is NaN are equal. A NaN rate acts as 0.
class TLValueTiming {
public:
    constexpr TLValueTiming(double anchorValue, double anchorTimeStamp, double rate)
        : _anchorValue(anchorValue), _anchorTimeStamp(anchorTimeStamp), _rate(rate) {}
    explicit TLValueTiming(PNCoder& coder);

    /// The time base: seconds of uptime.
    static double currentTimeStamp();

    constexpr double anchorValue() const { return _anchorValue; }
    constexpr double anchorTimeStamp() const { return _anchorTimeStamp; }
    constexpr double rate() const { return _rate; }

    double currentValue() const { return valueForTimeStamp(currentTimeStamp()); }
    double valueForTimeStamp(double timeStamp) const;
    /// NaN when the value does not move.
    double timeStampForValue(double value) const;

    bool operator==(const TLValueTiming& other) const;
    std::size_t hash() const;
    std::string description() const;
    void encodeWithCoder(PNCoder& coder) const;

protected:
    double _anchorValue;
    double _anchorTimeStamp;
    double _rate;

private:
    /// The normal form. While the value moves, `origin` is the time stamp at which it is zero; else it is the value.
    struct Line {
        double origin;
        double rate;
    };
    Line line() const;
};

/// A timing that can be changed in place.
class TLMutableValueTiming : public TLValueTiming {
public:
    using TLValueTiming::TLValueTiming;
    constexpr explicit TLMutableValueTiming(const TLValueTiming& timing) : TLValueTiming(timing) {}

    void setAnchorValue(double value) { _anchorValue = value; }
    void setAnchorTimeStamp(double timeStamp) { _anchorTimeStamp = timeStamp; }
    void setRate(double rate) { _rate = rate; }
    void setValueTiming(const TLValueTiming& timing) { TLValueTiming::operator=(timing); }
};
