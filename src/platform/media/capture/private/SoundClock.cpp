/*
 * Dates each batch by a running `_nextTime`, and measures over windows of two seconds how late
 * even the most punctual batch was, to correct the times by that.
 */
#include "platform/media/capture/private/SoundClock.h"

#include <utility>

namespace {

constexpr double windowLength = 2;
constexpr double toleratedError = 0.002;
constexpr double largestGradualError = 0.04;

} // namespace

SoundClock::Placement SoundClock::place(std::int64_t count, double arrivalTime) {
    const double latestTime = arrivalTime - static_cast<double>(count) / _sampleRate;
    // Sound cannot be heard after it arrives, so times that are more than 40 ms too late are given
    // up and begun anew.
    if (std::isnan(_nextTime) || latestTime < _nextTime - largestGradualError) {
        _nextTime = latestTime;
        _error = 0;
        _window = {arrivalTime, _nextTime};
    }

    _window.leastDelay = std::fmin(_window.leastDelay, latestTime - _nextTime);
    if (std::fmin(arrivalTime - _window.firstArrival, _nextTime - _window.firstTime) >= windowLength) {
        _error = _window.leastDelay;
        // Too much for single samples to make up, so the times jump at once.
        if (_error > largestGradualError)
            _nextTime += std::exchange(_error, 0);
        _window = {arrivalTime, _nextTime};
    }

    // At 48000 Hz, an error of 3 ms takes about 48 batches, one sample each, to come within the
    // tolerated 2 ms.
    const int correction = _error > toleratedError ? 1 : _error < -toleratedError ? -1 : 0;
    const Placement placement{_nextTime, correction};
    _error -= correction / _sampleRate;
    _window.leastDelay -= correction / _sampleRate;
    _nextTime += static_cast<double>(count + correction) / _sampleRate;
    return placement;
}
