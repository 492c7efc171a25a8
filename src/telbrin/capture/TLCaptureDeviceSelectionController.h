#pragma once

#include "platform/media/capture/TLCaptureSession.h"

/// Keeps one camera and one microphone in a session, connected to its file output and its audio preview output.
///
/// A chosen device that is unplugged, or held by another application, stays chosen and offered and has an error. It
/// goes back into the session by itself when it returns or becomes free. What is chosen is not stored but read back
/// from the session's connections and from the errors: those devices are called *held*. Main thread.
///
/// Keys: "videoDevice", "audioDevice", "videoInput", "audioInput", "availableVideoDevices", "availableAudioDevices",
/// "hasDevicesWithErrors".
class TLCaptureDeviceSelectionController : public PNObject {
    PN_OBJECT(TLCaptureDeviceSelectionController, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// A null session raises `PNInvalidArgumentException`.
    explicit TLCaptureDeviceSelectionController(std::shared_ptr<TLCaptureSession> session);
    /// Takes the chosen devices out of the session.
    ~TLCaptureDeviceSelectionController() override;

    const std::shared_ptr<TLCaptureSession>& captureSession() const { return _captureSession; }

    /// Null chooses none. A device of the wrong media type raises `PNInvalidArgumentException`.
    const std::shared_ptr<TLCaptureDevice>& videoDevice() const { return _video.device; }
    void setVideoDevice(std::shared_ptr<TLCaptureDevice> device);
    const std::shared_ptr<TLCaptureDevice>& audioDevice() const { return _audio.device; }
    void setAudioDevice(std::shared_ptr<TLCaptureDevice> device);

    /// Null while the chosen device is not in the session.
    const std::shared_ptr<TLCaptureDeviceInput>& videoInput() const { return _video.input; }
    const std::shared_ptr<TLCaptureDeviceInput>& audioInput() const { return _audio.input; }

    const TLCaptureDevices& availableVideoDevices() const { return _video.availableDevices; }
    const TLCaptureDevices& availableAudioDevices() const { return _audio.availableDevices; }

    /// Adopts an input that the session has already.
    void addDeviceInputToOwnedInputs(std::shared_ptr<TLCaptureDeviceInput> input);

    bool hasDevicesWithErrors() const { return !_video.failures.empty() || !_audio.failures.empty(); }
    std::shared_ptr<PNError> errorForDevice(const TLCaptureDevice& device) const;

protected:
    void didConstruct() override;

private:
    using Device = std::shared_ptr<TLCaptureDevice>;

    struct Failure {
        Device device;
        std::shared_ptr<PNError> error;
    };

    /// All that is kept once for video and once for audio.
    struct Medium {
        std::string_view mediaType;
        std::string_view deviceKey;
        std::string_view inputKey;
        std::string_view availableDevicesKey;
        Device device{};
        std::shared_ptr<TLCaptureDeviceInput> input{};
        TLCaptureDevices availableDevices{};
        std::vector<Failure> failures{};
    };

    static void declareKeys(PNKeys<Self>& keys);

    // Reading back
    TLCaptureDevices heldDevices(const Medium& medium) const;
    Device connectedDevice(const Medium& medium) const;
    std::shared_ptr<TLCaptureDeviceInput> ownedInput(const Device& device) const;

    // Choosing
    void chooseDevice(const Device& device, Medium& medium);
    std::shared_ptr<PNError> addDevice(const Device& device, const Medium& medium);
    void connectInput(const TLCaptureDeviceInput& input, const Medium& medium);
    void removeDevice(const Device& device, const Medium& medium);
    void removeOwnedInput(const Device& device);

    // Following the devices
    void scheduleRefresh();
    void refreshDevices();
    void handleLostDevices(const TLCaptureDevices& present);
    void reAddReturnedDevices(const TLCaptureDevices& present);
    void publish(Medium& medium, const TLCaptureDevices& present);
    void attemptToReAddDevice(const Device& device);
    void setError(const std::shared_ptr<PNError>& error, const Device& device, Medium& medium);
    void clearError(const Device& device, Medium& medium);
    void updateInUseObservation(const Device& device);
    void inUseDidChange(const Device& device);

    std::shared_ptr<TLCaptureSession> _captureSession;
    std::vector<std::shared_ptr<TLCaptureDeviceInput>> _ownedDeviceInputs;
    Medium _video{TLMediaTypeVideo, "videoDevice", "videoInput", "availableVideoDevices"};
    Medium _audio{TLMediaTypeAudio, "audioDevice", "audioInput", "availableAudioDevices"};
    /// Of the devices that wait for another application to let go.
    std::map<Device, PNObservation> _inUseObservations;
    PNObservations _observations;
};
