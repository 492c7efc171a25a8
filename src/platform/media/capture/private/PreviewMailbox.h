#pragma once

#include "platform/media/capture/private/CaptureConsumer.h"
#include "platform/runtime/PNAtomic.h"
#include "platform/runtime/PNQueue.h"

/// Holds the latest picture for the main thread, which skips those that it was too busy for.
class PreviewMailbox final : public CaptureConsumer {
public:
    /// `didFill` runs on the main thread after a picture has come into the empty mailbox.
    explicit PreviewMailbox(PNQueue::Block didFill) : _didFill(std::move(didFill)) {}

    void consume(const AVFrame& frame) override {
        if (!_latest.exchange(FrameHandle(av_frame_clone(&frame))))
            PNQueue::main().async(_didFill);
    }

    /// Null when it is empty.
    FrameHandle take() { return _latest.exchange(nullptr); }

private:
    const PNQueue::Block _didFill;
    PNAtomic<FrameHandle> _latest;
};
