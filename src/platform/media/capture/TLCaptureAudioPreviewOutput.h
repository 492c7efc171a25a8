#pragma once

#include "platform/media/capture/TLCaptureOutput.h"

class AudioMonitor;

/// Plays a session's sound on the default output device.
class TLCaptureAudioPreviewOutput : public TLCaptureOutput {
    PN_OBJECT(TLCaptureAudioPreviewOutput, TLCaptureOutput);

public:
    /// From 0, at first, to 1. At 0 no output device is opened. The key "volume".
    float volume() const { return _volume; }
    void setVolume(float volume);

private:
    static void declareKeys(PNKeys<Self>& keys);

    bool takesMediaType(std::string_view mediaType) const override { return mediaType == TLMediaTypeAudio; }
    std::shared_ptr<CaptureConsumer> consumer() const override;
    void sessionDidChange() override;

    float _volume = 0;
    /// Exists while there is something to hear.
    std::shared_ptr<AudioMonitor> _monitor;
};
