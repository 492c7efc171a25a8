#pragma once

#include "platform/media/capture/TLCaptureDevice.h"

/// A camera for a machine that has none: colour bars, under which a marker crosses the picture every two seconds.
///
///     TLCaptureDevice::registerDevice(PNMake<TLTestPatternCamera>());
class TLTestPatternCamera : public TLCaptureDevice {
    PN_OBJECT(TLTestPatternCamera, TLCaptureDevice);

public:
    explicit TLTestPatternCamera(TLCaptureDeviceFormat format = {.width = 1280, .height = 720});

    std::unique_ptr<TLCaptureStream> startStream(TLCaptureSink& sink) override;
};
