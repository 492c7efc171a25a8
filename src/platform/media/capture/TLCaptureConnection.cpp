#include "platform/media/capture/TLCaptureConnection.h"

#include "platform/media/capture/TLCaptureVideoPreviewLayer.h"
#include "platform/media/capture/private/AudioMeter.h"
#include "platform/media/capture/private/PreviewMailbox.h"

TLCaptureConnection::TLCaptureConnection(std::shared_ptr<TLCaptureInputPort> port,
                                         const std::shared_ptr<TLCaptureOutput>& output)
    : _inputPort(std::move(port)), _output(output) {}

TLCaptureConnection::TLCaptureConnection(std::shared_ptr<TLCaptureInputPort> port,
                                         const std::shared_ptr<TLCaptureVideoPreviewLayer>& layer)
    : _inputPort(std::move(port)), _videoPreviewLayer(layer) {}

void TLCaptureConnection::setEnabled(bool isEnabled) {
    _isEnabled = isEnabled;
    if (const auto session = _session.lock())
        session->applyConfiguration();
}

std::vector<TLCaptureAudioChannel> TLCaptureConnection::audioChannels() const {
    std::vector<TLCaptureAudioChannel> channels;
    if (_meter)
        for (const float level : _meter->levels())
            channels.push_back({level});
    return channels;
}

void TLCaptureConnection::setLive(bool isLive) {
    if (std::exchange(_isLive, isLive) == isLive)
        return;
    _meter = isLive && mediaType() == TLMediaTypeAudio ? std::make_shared<AudioMeter>() : nullptr;
    if (const auto layer = videoPreviewLayer())
        layer->setLive(isLive);
}

CaptureConsumers TLCaptureConnection::consumers() const {
    if (!_isLive)
        return {};
    const auto output = this->output();
    const auto layer = videoPreviewLayer();
    CaptureConsumers consumers{_meter, output ? output->consumer() : nullptr, layer ? layer->_mailbox : nullptr};
    std::erase(consumers, nullptr);
    return consumers;
}
