/*
 * Keeps a mean square for each channel, updated by the devices' threads in `consume` and turned
 * into decibels in `levels`, both under one lock.
 */
#include "platform/media/capture/private/AudioMeter.h"

#include <cmath>

namespace {

/// The time in which the power of a sound that has ended falls to 1/e.
constexpr double releaseTime = 0.06;

} // namespace

void AudioMeter::consume(const AVFrame& frame) {
    const int channelCount = frame.ch_layout.nb_channels;
    const auto* samples = reinterpret_cast<const float*>(frame.data[0]);
    // Depends on the length of the frame, so the fall is the same however sound is cut up: 480
    // samples at 48000 Hz give exp(-0.167), about 0.85.
    const double decay = std::exp(-frame.nb_samples / (releaseTime * frame.sample_rate));

    const std::lock_guard lock(_mutex);
    _meanSquares.resize(channelCount);
    for (int channel = 0; channel < channelCount; ++channel) {
        double sum = 0;
        for (int index = channel; index < frame.nb_samples * channelCount; index += channelCount)
            sum += samples[index] * samples[index];
        // A louder frame takes over at once; a quieter one lets the old value fade.
        _meanSquares[channel] = std::fmax(sum / frame.nb_samples, _meanSquares[channel] * decay);
    }
}

std::vector<float> AudioMeter::levels() const {
    const std::lock_guard lock(_mutex);
    std::vector<float> levels;
    levels.reserve(_meanSquares.size());
    // A mean square of 1 gives 0 dB and 0.01 gives -20 dB; silence gives minus infinity.
    for (const double meanSquare : _meanSquares)
        levels.push_back(static_cast<float>(10 * std::log10(meanSquare)));
    return levels;
}
