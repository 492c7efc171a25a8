#pragma once

#include "platform/media/capture/TLCaptureOutput.h"

class TLCaptureAudioPreviewOutput;
class TLCaptureFileOutput;

// Posted on the main thread. The sender is the session.
inline constexpr std::string_view TLCaptureSessionDidStartRunningNotification =
    "TLCaptureSessionDidStartRunningNotification";
inline constexpr std::string_view TLCaptureSessionDidStopRunningNotification =
    "TLCaptureSessionDidStopRunningNotification";

/// Recordings of at most 240 lines, of at most 480 lines, and in the camera's own size.
inline constexpr std::string_view TLCaptureSessionPresetLow = "TLCaptureSessionPresetLow";
inline constexpr std::string_view TLCaptureSessionPresetMedium = "TLCaptureSessionPresetMedium";
inline constexpr std::string_view TLCaptureSessionPresetHigh = "TLCaptureSessionPresetHigh";

/// A graph that leads from devices to files, loudspeakers and preview layers:
///
///     device ─ input ─ port ─┬─ connection ─▶ output
///                            └─ connection ─▶ preview layer
///
/// It owns its inputs, outputs and connections. It may be put together on any thread, and from then on belongs to
/// the main thread; samples flow on the devices' threads. Adding what cannot be added raises
/// `PNInvalidArgumentException`. Keys: "inputs", "outputs", "running", "sessionPreset".
class TLCaptureSession : public PNObject {
    PN_OBJECT(TLCaptureSession, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    /// `beginConfiguration` now and `commitConfiguration` when the scope ends.
    class [[nodiscard]] Configuration {
    public:
        explicit Configuration(TLCaptureSession& session) : _session(session) { _session.beginConfiguration(); }
        Configuration(const Configuration&) = delete;
        Configuration& operator=(const Configuration&) = delete;
        ~Configuration() { _session.commitConfiguration(); }

    private:
        TLCaptureSession& _session;
    };

    ~TLCaptureSession() override;

    /// Changes between the two show in the getters at once, but reach devices and recordings together at the end.
    /// They may be nested.
    void beginConfiguration();
    void commitConfiguration();

    const std::vector<std::shared_ptr<TLCaptureDeviceInput>>& inputs() const { return _inputs; }
    bool canAddInput(const TLCaptureDeviceInput& input) const;
    /// Also connects it to the outputs that lack its media types.
    void addInput(std::shared_ptr<TLCaptureDeviceInput> input);
    void addInputWithNoConnections(std::shared_ptr<TLCaptureDeviceInput> input);
    /// Also removes its connections.
    void removeInput(TLCaptureDeviceInput& input);

    const std::vector<std::shared_ptr<TLCaptureOutput>>& outputs() const { return _outputs; }
    bool containsOutput(const TLCaptureOutput& output) const;
    std::shared_ptr<TLCaptureFileOutput> firstFileOutput() const;
    std::shared_ptr<TLCaptureAudioPreviewOutput> firstAudioPreviewOutput() const;
    bool canAddOutput(const TLCaptureOutput& output) const;
    /// Also connects it to the inputs that are there.
    void addOutput(std::shared_ptr<TLCaptureOutput> output);
    void removeOutput(TLCaptureOutput& output);

    const std::vector<std::shared_ptr<TLCaptureConnection>>& connections() const { return _connections; }
    /// Both its ends are in the session, and the far one takes its media type and has no connection of it yet.
    bool canAddConnection(const TLCaptureConnection& connection) const;
    void addConnection(std::shared_ptr<TLCaptureConnection> connection);
    void removeConnection(TLCaptureConnection& connection);

    /// The quality of recordings that start from now on. High at first.
    const std::string& sessionPreset() const { return _sessionPreset; }
    bool canSetSessionPreset(std::string_view preset) const;
    void setSessionPreset(std::string_view preset);

    bool isRunning() const { return _isRunning; }
    /// Neither waits for a device. Called on another thread, they take effect later, on the main thread.
    void startRunning();
    /// Switches the devices off and finishes recordings.
    void stopRunning();

private:
    friend class TLCaptureAudioPreviewOutput;
    friend class TLCaptureConnection;
    friend class TLCaptureDeviceInput;
    friend class TLCaptureFileOutput;
    friend class TLCaptureVideoPreviewLayer;

    static void declareKeys(PNKeys<Self>& keys);

    /// The port from which a new output or layer is to get a media type, or null.
    std::shared_ptr<TLCaptureInputPort> preferredPort(std::string_view mediaType) const;
    void addConnectionIfPossible(const std::shared_ptr<TLCaptureConnection>& connection);
    void removeConnections(const std::function<bool(const TLCaptureConnection&)>& matches);
    void setRunning(bool isRunning);
    void inputDidFail(const TLCaptureDeviceInput& input, const std::shared_ptr<PNError>& error);
    /// Makes devices and the flow of samples follow the graph, unless a configuration is open.
    void applyConfiguration();
    void route(TLCaptureDeviceInput& input);

    std::vector<std::shared_ptr<TLCaptureDeviceInput>> _inputs;
    std::vector<std::shared_ptr<TLCaptureOutput>> _outputs;
    std::vector<std::shared_ptr<TLCaptureConnection>> _connections;
    std::string _sessionPreset{TLCaptureSessionPresetHigh};
    int _configurationDepth = 0;
    bool _isRunning = false;
};
