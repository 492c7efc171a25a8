#pragma once

#include <cstdint>
#include <memory>
#include <span>

class PNError;

// What a capture device delivers. Only those who write a device need this. Times are those of `PNClock::now`.

struct TLCapturePicture {
    enum class Format { I420, NV12, YUYV, UYVY, BGRA, JPEG };

    Format format = Format::I420;
    int width = 0;
    int height = 0;
    /// The rows from the top, and one plane after the other.
    std::span<const std::uint8_t> bytes;
    /// When it was taken.
    double time = 0;
    /// Of the first plane, where rows are padded.
    int bytesPerRow = 0;
};

struct TLCaptureSound {
    /// Interleaved, from -1 to 1.
    std::span<const float> samples;
    int sampleRate = 48000;
    int channelCount = 1;
    /// When the first sample was heard.
    double time = 0;
};

/// Takes what a running device delivers, on any one thread at a time. It copies what it needs and does not block.
class TLCaptureSink {
public:
    virtual void deliver(const TLCapturePicture& picture) = 0;
    virtual void deliver(const TLCaptureSound& sound) = 0;
    /// The stream has ended. A recording stops with the error, and the device is started again a little later.
    virtual void fail(std::shared_ptr<PNError> error) = 0;

protected:
    ~TLCaptureSink() = default;
};

/// A device while it runs. Once it has been destroyed, which happens on the main thread, it no longer calls its sink.
class TLCaptureStream {
public:
    virtual ~TLCaptureStream() = default;
};
