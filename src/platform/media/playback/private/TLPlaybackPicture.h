#pragma once

#include "platform/media/private/MediaInfo.h"

/// A decoded picture, shared by the engine and every layer that shows it. Immutable.
struct TLPlaybackPicture {
    Microseconds time() const { return frame->pts; }

    std::size_t byteCount() const {
        std::size_t count = 0;
        for (const AVBufferRef* buffer : frame->buf)
            count += buffer ? buffer->size : 0;
        return count;
    }

    FrameHandle frame;
    /// Says how it is turned, and in what shape it is shown.
    std::shared_ptr<const StreamInfo> stream;
};

using SharedPicture = std::shared_ptr<const TLPlaybackPicture>;
