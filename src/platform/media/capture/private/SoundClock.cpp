#include "platform/media/capture/private/SoundClock.h"

#include <utility>

namespace {

constexpr double windowLength = 2;
constexpr double toleratedError = 0.002;
constexpr double largestGradualError = 0.04;

} // namespace

SoundClock::Placement SoundClock::place(std::int64_t count, double arrivalTime) {
    const double latestTime = arrivalTime - static_cast<double>(count) / _sampleRate;
    if (std::isnan(_nextTime) || latestTime < _nextTime - largestGradualError) {
        _nextTime = latestTime;
        _error = 0;
        _windowEnd = arrivalTime + windowLength;
        _leastDelayInWindow = PNInfinity;
    }

    _leastDelayInWindow = std::fmin(_leastDelayInWindow, latestTime - _nextTime);
    // The window runs on the sound's time too, so that the burst after a stall cannot fill one by itself.
    if (std::fmin(arrivalTime, _nextTime) >= _windowEnd) {
        _error = std::exchange(_leastDelayInWindow, PNInfinity);
        if (_error > largestGradualError)
            _nextTime += std::exchange(_error, 0);
        _windowEnd = _nextTime + windowLength;
    }

    const int correction = _error > toleratedError ? 1 : _error < -toleratedError ? -1 : 0;
    const Placement placement{_nextTime, correction};
    _error -= correction / _sampleRate;
    _leastDelayInWindow -= correction / _sampleRate;
    _nextTime += static_cast<double>(count + correction) / _sampleRate;
    return placement;
}
