#pragma once

#include "platform/media/private/FFmpeg.h"

#include <vector>

/// The matrix of every captured picture: that of JPEG and of nearly all cameras.
inline constexpr AVColorSpace captureColorSpace = AVCOL_SPC_SMPTE170M;

/// The far end of a connection, as the devices' threads see it. It may be called by several at once, and may be
/// destroyed on one of them.
class CaptureConsumer {
public:
    virtual ~CaptureConsumer() = default;

    /// A planar YUV picture or interleaved float sound, whose `pts` is `PNClock::now` in `Microseconds`. It must
    /// not block; to keep the frame, it clones it.
    virtual void consume(const AVFrame& frame) = 0;
};

using CaptureConsumers = std::vector<std::shared_ptr<CaptureConsumer>>;
