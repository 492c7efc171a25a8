#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"

#include "platform/media/capture/TLCaptureSession.h"
#include "platform/media/capture/private/AudioMonitor.h"
#include "platform/runtime/PNNumbers.h"

void TLCaptureAudioPreviewOutput::declareKeys(PNKeys<Self>& keys) {
    keys.add("volume", &Self::volume, &Self::setVolume);
}

void TLCaptureAudioPreviewOutput::setVolume(float volume) {
    auto change = changing("volume");
    _volume = static_cast<float>(PNClamp(volume, 0, 1));
    if (const auto session = this->session())
        session->applyConfiguration();
}

std::shared_ptr<CaptureConsumer> TLCaptureAudioPreviewOutput::consumer() const {
    return _monitor;
}

void TLCaptureAudioPreviewOutput::sessionDidChange() {
    if (_volume == 0 || connections().empty() || !session()->isRunning())
        return _monitor.reset();
    if (!_monitor)
        _monitor = std::make_shared<AudioMonitor>();
    _monitor->setVolume(_volume);
}
