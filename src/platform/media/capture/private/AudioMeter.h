#pragma once

#include "platform/media/capture/private/CaptureConsumer.h"

#include <mutex>

/// Measures the average power of each channel. It rises at once and falls over some tenths of a second. Any thread.
class AudioMeter final : public CaptureConsumer {
public:
    void consume(const AVFrame& frame) override;
    /// In decibels below full scale.
    std::vector<float> levels() const;

private:
    mutable std::mutex _mutex;
    std::vector<double> _meanSquares;
};
