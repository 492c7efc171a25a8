#include "telbrin/utilities/TLValueTiming.h"

#include "platform/runtime/PNClock.h"
#include "platform/runtime/PNCoder.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"

namespace {

std::uint64_t truncatedBits(double number) {
    return number < 0 ? static_cast<std::uint64_t>(PNSaturate<std::int64_t>(number))
                      : PNSaturate<std::uint64_t>(number);
}

} // namespace

TLValueTiming::TLValueTiming(PNCoder& coder)
    : TLValueTiming(coder.decode<double>("value"), coder.decode<double>("time stamp"), coder.decode<double>("rate")) {}

void TLValueTiming::encodeWithCoder(PNCoder& coder) const {
    coder.encode("value", _anchorValue);
    coder.encode("time stamp", _anchorTimeStamp);
    coder.encode("rate", _rate);
}

double TLValueTiming::currentTimeStamp() {
    return PNClock::now();
}

TLValueTiming::Line TLValueTiming::line() const {
    if (_rate < 0 || _rate > 0)
        return {_anchorTimeStamp - _anchorValue / _rate, _rate};
    return {_anchorValue, 0};
}

double TLValueTiming::valueForTimeStamp(double timeStamp) const {
    const auto [origin, rate] = line();
    return rate == 0 ? origin : (timeStamp - origin) * rate;
}

double TLValueTiming::timeStampForValue(double value) const {
    const auto [origin, rate] = line();
    return rate == 0 ? PNNaN : origin + value / rate;
}

bool TLValueTiming::operator==(const TLValueTiming& other) const {
    const Line mine = line();
    const Line theirs = other.line();
    if (std::isnan(mine.origin) && std::isnan(theirs.origin))
        return true;
    return mine.origin == theirs.origin && mine.rate == theirs.rate;
}

std::size_t TLValueTiming::hash() const {
    const auto [origin, rate] = line();
    return std::isnan(origin) ? 0 : truncatedBits(rate * 0x1p8) ^ truncatedBits(origin * 0x1p30);
}

std::string TLValueTiming::description() const {
    return PNFormat("<TLValueTiming: %g at %.3f, rate %g>", _anchorValue, _anchorTimeStamp, _rate);
}
