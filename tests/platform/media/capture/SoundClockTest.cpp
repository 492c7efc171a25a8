/*
 * Feeds a SoundClock chunks of sound with irregular arrival times and checks that the times it
 * gives them run on without jumps and stay close to the true ones.
 */
#include "platform/media/capture/private/SoundClock.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int sampleRate = 48000;
constexpr int count = 960;

struct Outcome {
    int jumpCount = 0;
    double finalError = 0;
};

/// Ten minutes of a microphone whose sound arrives late by up to 30 ms. At the fifth, it is stalled or lost for 3 s.
Outcome listen(double speed, bool isLost) {
    std::minstd_rand random;
    std::uniform_real_distribution delay(0.0, 0.03);
    SoundClock clock(sampleRate);
    Outcome outcome;
    // The true length of a chunk: 20 ms at speed 1, a little less from a fast microphone.
    const double length = count / (sampleRate * speed);
    // Comparing with NaN is false, so the first chunk is not counted as a jump.
    double expected = PNNaN;
    double arrival = 0;
    for (double heard = 0; heard < 600; heard += length) {
        const bool isInTrouble = heard >= 300 && heard < 303;
        if (isInTrouble && isLost)
            continue;
        // Chunks arrive in order, whatever their delays. Stalled ones all come in a burst after
        // 303 s.
        arrival = std::fmax(arrival, (isInTrouble ? 303 : heard) + length + delay(random));
        const auto [time, correction] = clock.place(count, arrival);
        outcome.jumpCount += std::abs(time - expected) > 1e-6;
        outcome.finalError = time - heard;
        expected = time + static_cast<double>(count + correction) / sampleRate;
    }
    return outcome;
}

TEST(SoundClock, StaysInStepAndJumpsOnlyOverLostSound) {
    // Uncorrected, a speed off by 0.0003 would drift by 0.18 s in 600 s, far beyond the 5 ms
    // allowed.
    for (const double speed : {1.0, 1.0003, 0.9997}) {
        for (const bool isLost : {false, true}) {
            const Outcome outcome = listen(speed, isLost);
            EXPECT_EQ(outcome.jumpCount, isLost ? 1 : 0) << speed;
            EXPECT_NEAR(outcome.finalError, 0, 0.005) << speed;
        }
    }
}

} // namespace
