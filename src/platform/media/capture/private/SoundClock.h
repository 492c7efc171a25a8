#pragma once

#include "platform/runtime/PNNumbers.h"

#include <cstdint>

/// Works out when a microphone's samples were heard from when they arrive.
///
/// Sound arrives late by varying amounts but never early, so the earliest arrivals tell the truth. The times that
/// come out are seamless; a device whose clock runs fast or slow is kept in step by single samples, which nobody
/// hears. Only lost sound makes them jump.
class SoundClock {
public:
    struct Placement {
        /// Of the first sample.
        double time = 0;
        /// 1 to repeat the last sample of each channel, -1 to leave it out.
        int correction = 0;
    };

    explicit SoundClock(int sampleRate) : _sampleRate(sampleRate) {}

    /// For the next `count` samples of each channel.
    Placement place(std::int64_t count, double arrivalTime);

private:
    /// A stretch over which the earliest arrival is sought. It lasts a while by both clocks, so that the burst after
    /// a stall cannot fill one by itself.
    struct Window {
        double firstArrival = 0;
        double firstTime = 0;
        double leastDelay = PNInfinity;
    };

    const double _sampleRate;
    /// The time of the next sample; NaN at first.
    double _nextTime = PNNaN;
    /// By how much the times are too early, as far as that has not been corrected.
    double _error = 0;
    Window _window;
};
