#pragma once

#include "platform/media/capture/private/CameraInfo.h"

#include <thread>

/// Runs a V4L2 camera on a thread of its own, with buffers mapped from the driver. Its destructor returns when the
/// camera is free again.
class CameraStream final : public TLCaptureStream {
public:
    /// `token` is let go with the stream.
    CameraStream(CameraInfo camera, std::optional<int> input, TLCaptureSink& sink, std::shared_ptr<void> token);
    ~CameraStream() override;

    /// For minus an `errno` of a camera.
    static std::shared_ptr<PNError> errorFromResult(int result, const std::string& cameraName);

private:
    // These answer minus `errno`.
    int run();
    int configure(const VideoFile& file);
    int mapBuffers(const VideoFile& file);
    int deliverUntilStopped(const VideoFile& file);
    int deliverPicture(const VideoFile& file);

    const CameraInfo _camera;
    const std::optional<int> _input;
    TLCaptureSink& _sink;
    const std::shared_ptr<void> _token;
    const int _stopEvent;

    // On the thread.
    /// The format that the driver has agreed to.
    TLCapturePicture _picture;
    std::vector<std::span<const std::uint8_t>> _buffers;

    std::thread _thread;
};
