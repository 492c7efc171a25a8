#pragma once

#include "platform/media/capture/private/CameraInfo.h"
#include "platform/runtime/PNTimer.h"

/// A V4L2 camera. Its node is open only while it runs, so that it is free for others at all other times.
class Camera final : public TLCaptureDevice {
    PN_OBJECT(Camera, TLCaptureDevice);

public:
    explicit Camera(CameraInfo info) : TLCaptureDevice(info.properties), _info(std::move(info)) {}

    bool standsFor(const CameraInfo& info) const { return info.system == _info.system && info.node == _info.node; }

    std::shared_ptr<PNError> checkAvailability() override;
    std::unique_ptr<TLCaptureStream> startStream(TLCaptureSink& sink) override;

private:
    /// Finds out whether another application has the camera, and answers 0 or minus `errno`.
    int checkUse();

    const CameraInfo _info;
    /// Shared with each of our streams.
    const std::shared_ptr<int> _streamToken = std::make_shared<int>();
    /// No event says that a camera has become free, so one that is in use is asked again and again.
    PNTimer _useTimer;
};
