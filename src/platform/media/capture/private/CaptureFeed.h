#pragma once

#include "platform/media/capture/TLCaptureStream.h"
#include "platform/media/capture/private/CaptureConsumer.h"
#include "platform/media/private/Decoder.h"
#include "platform/runtime/PNAtomic.h"

#include <functional>

/// Copies what a device delivers into frames, once, and hands them to every consumer on the device's thread.
class CaptureFeed final : public TLCaptureSink {
public:
    using FailureHandler = std::function<void(const std::shared_ptr<PNError>&)>;

    /// Any thread. A former consumer may still get a frame that was on its way.
    void setConsumers(std::string_view mediaType, CaptureConsumers consumers);
    /// Only while no stream runs. It is called on the device's thread.
    void setFailureHandler(FailureHandler handler) { _didFail = std::move(handler); }

    /// What is damaged or makes no sense is left out.
    void deliver(const TLCapturePicture& picture) override;
    void deliver(const TLCaptureSound& sound) override;
    void fail(std::shared_ptr<PNError> error) override;

private:
    FrameHandle decodeJPEG(std::span<const std::uint8_t> bytes);

    PNAtomic<CaptureConsumers> _videoConsumers;
    PNAtomic<CaptureConsumers> _audioConsumers;
    FailureHandler _didFail;
    Decoder _jpegDecoder{1};
    std::shared_ptr<const StreamInfo> _jpegStream;
};
