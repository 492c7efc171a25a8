#pragma once

#include "platform/media/capture/TLCaptureDevice.h"
#include "platform/runtime/PNTimer.h"

class CaptureFeed;
class TLCaptureDeviceInput;
class TLCaptureSession;

/// Where one media type leaves an input. Its input owns it.
class TLCaptureInputPort : public PNObject {
    PN_OBJECT(TLCaptureInputPort, PNObject);

public:
    TLCaptureInputPort(std::weak_ptr<TLCaptureDeviceInput> input, std::string_view mediaType)
        : _input(std::move(input)), _mediaType(mediaType) {}

    std::shared_ptr<TLCaptureDeviceInput> input() const { return _input.lock(); }
    /// Video or audio.
    std::string_view mediaType() const { return _mediaType; }

private:
    std::weak_ptr<TLCaptureDeviceInput> _input;
    std::string_view _mediaType;
};

/// A device as a member of a session. The device runs while that session does. Main thread. Key: "device".
class TLCaptureDeviceInput : public PNObject {
    PN_OBJECT(TLCaptureDeviceInput, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// Null for a device that cannot be used now; `error` then says why.
    static std::shared_ptr<TLCaptureDeviceInput> deviceInputWithDevice(std::shared_ptr<TLCaptureDevice> device,
                                                                       std::shared_ptr<PNError>* error = nullptr);

    /// Does not ask whether the device can be used.
    explicit TLCaptureDeviceInput(std::shared_ptr<TLCaptureDevice> device);
    ~TLCaptureDeviceInput() override;

    const std::shared_ptr<TLCaptureDevice>& device() const { return _device; }
    /// One for each media type of the device, video first.
    const std::vector<std::shared_ptr<TLCaptureInputPort>>& ports() const { return _ports; }
    std::shared_ptr<TLCaptureInputPort> portWithMediaType(std::string_view mediaType) const;

protected:
    void didConstruct() override;

private:
    friend class TLCaptureSession;

    static void declareKeys(PNKeys<Self>& keys);

    void setRunning(bool isRunning);
    void restartStream();
    void streamDidFail(const std::shared_ptr<PNError>& error);
    void connectionDidChange();

    std::shared_ptr<TLCaptureDevice> _device;
    std::vector<std::shared_ptr<TLCaptureInputPort>> _ports;
    std::weak_ptr<TLCaptureSession> _session;
    bool _isRunning = false;
    std::unique_ptr<CaptureFeed> _feed;
    std::unique_ptr<TLCaptureStream> _stream;
    /// Tells the failure of a former stream from that of this one.
    unsigned _streamNumber = 0;
    PNTimer _restartTimer;
    PNObservations _observations;
};
