#pragma once

#include "platform/media/capture/TLCaptureDeviceInput.h"

class AudioMeter;
class CaptureConsumer;
class TLCaptureOutput;
class TLCaptureVideoPreviewLayer;

/// One channel of a connection's sound, as it was when asked for.
struct TLCaptureAudioChannel {
    /// In decibels below full scale; minus infinity for silence.
    float averagePowerLevel = 0;
};

/// Leads what leaves one port to an output or a preview layer, neither of which it owns. Main thread.
class TLCaptureConnection : public PNObject {
    PN_OBJECT(TLCaptureConnection, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    TLCaptureConnection(std::shared_ptr<TLCaptureInputPort> port, const std::shared_ptr<TLCaptureOutput>& output);
    TLCaptureConnection(std::shared_ptr<TLCaptureInputPort> port,
                        const std::shared_ptr<TLCaptureVideoPreviewLayer>& layer);

    const std::shared_ptr<TLCaptureInputPort>& inputPort() const { return _inputPort; }
    /// Those of the port.
    std::shared_ptr<TLCaptureDeviceInput> input() const { return _inputPort->input(); }
    std::string_view mediaType() const { return _inputPort->mediaType(); }

    std::shared_ptr<TLCaptureOutput> output() const { return _output.lock(); }
    std::shared_ptr<TLCaptureVideoPreviewLayer> videoPreviewLayer() const { return _videoPreviewLayer.lock(); }

    /// Nothing passes a disabled connection. Enabled at first.
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool isEnabled);

    /// Empty while no sound passes.
    std::vector<TLCaptureAudioChannel> audioChannels() const;

private:
    friend class TLCaptureSession;

    void setLive(bool isLive);
    /// Who takes what passes.
    std::vector<std::shared_ptr<CaptureConsumer>> consumers() const;

    std::shared_ptr<TLCaptureInputPort> _inputPort;
    std::weak_ptr<TLCaptureOutput> _output;
    std::weak_ptr<TLCaptureVideoPreviewLayer> _videoPreviewLayer;
    std::weak_ptr<TLCaptureSession> _session;
    bool _isEnabled = true;
    /// Samples pass: it is enabled, its session runs and its device is there.
    bool _isLive = false;
    /// Exists while sound passes.
    std::shared_ptr<AudioMeter> _meter;
};
