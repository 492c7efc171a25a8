#pragma once

#include "platform/desktop/HZAudioSystem.h"
#include "platform/media/capture/TLCaptureDevice.h"

/// A source of the sound server. Its ports are its input sources, where there is more than one.
class Microphone final : public TLCaptureDevice {
    PN_OBJECT(Microphone, TLCaptureDevice);

public:
    explicit Microphone(const HZAudioDevice& source);

    /// False for the same microphone after a replug.
    bool standsFor(const HZAudioDevice& source) const {
        return source.uniqueID == uniqueID() && source.serial == _serial;
    }
    void updatePorts(const HZAudioDevice& source);

    std::unique_ptr<TLCaptureStream> startStream(TLCaptureSink& sink) override;

private:
    void activateInputSource(const TLCaptureDeviceInputSource& source) override;

    const unsigned _serial;
};
