#pragma once

#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNTimer.h"
#include "platform/toolkit/PNResponder.h"
#include "telbrin/capture/TLCaptureDeviceInputSourceItem.h"
#include "telbrin/capture/TLCaptureQualityItem.h"
#include "telbrin/capture/TLStripRecordingModel.h"

class TLCaptureAudioPreviewOutput;
class TLCaptureController;
class TLCaptureDeviceInput;
class TLCaptureDeviceSelectionController;
class TLCaptureFileOutput;
class TLCaptureSession;

enum class TLCaptureStatus : std::int64_t { Idle = 0, Recording = 1, Paused = 2, FinishingRecording = 3 };

class TLCaptureControllerDelegate {
public:
    /// Starts `fileOutput`, at a place of the delegate's choosing. What it throws is logged and goes no further.
    virtual void captureControllerStartRecordingToFileOutput(TLCaptureController& controller,
                                                             TLCaptureFileOutput& fileOutput) = 0;

protected:
    ~TLCaptureControllerDelegate() = default;
};

/// The model behind the capture view and its controls: one capture session and its first file output, as keys to
/// bind to. Every getter here is a key ("recording" for `isRecording`). Main thread.
///
/// The status follows the file output, except that the host says while it is finishing a file:
///
///     Idle ──start──▶ Recording ◀──pause, resume──▶ Paused
///      ▲ ▲                └───────────stop────────────┘
///      │ └─────────────────────────────┘
///      └──setFinishingRecording──▶ FinishingRecording
///
/// Until it is given a session, it builds and starts a *default session* on first demand.
class TLCaptureController : public PNResponder,
                            public TLKeyrailRecordingControlsControllingInternal,
                            public TLKeybandRecordingControlsControllingInternal {
    PN_OBJECT(TLCaptureController, PNResponder);

public:
    TLCaptureController();
    ~TLCaptureController() override;

    std::shared_ptr<TLCaptureControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TLCaptureControllerDelegate> delegate);

    // The session

    /// Both build the default session at once, unless a session has been set or none is wanted.
    std::shared_ptr<TLCaptureSession> session();
    std::shared_ptr<TLCaptureFileOutput> fileOutput();
    bool sessionHasBeenSet() const { return _sessionHasBeenSet; }
    /// Stops a recording, and a default session. The session may be null, and is never started or stopped from here.
    void setSession(std::shared_ptr<TLCaptureSession> session, bool videoPreviewEnabled, bool audioPreviewEnabled);
    bool isCaptureSessionRunning() const { return _isCaptureSessionRunning; }

    bool wantsDefaultConfiguration() const { return _wantsDefaultConfiguration; }
    void setWantsDefaultConfiguration(bool wants);
    void createDefaultSessionAndFileOutputAsynchronously();
    /// Neither builds a session nor touches a host's. After a stop, a default session that is still being built
    /// arrives without running.
    void startDefaultSession();
    void stopDefaultSession();

    /// These setters only store; it is `setSession` that chooses devices.
    bool isVideoPreviewEnabled() const { return _isVideoPreviewEnabled; }
    void setVideoPreviewEnabled(bool isEnabled);
    bool isAudioPreviewEnabled() const { return _isAudioPreviewEnabled; }
    void setAudioPreviewEnabled(bool isEnabled);

    // Devices

    /// Null before the first session.
    const std::shared_ptr<TLCaptureDeviceSelectionController>& captureDeviceSelectionController() const {
        return _deviceSelection;
    }
    std::shared_ptr<TLCaptureDeviceInput> videoInput() const;
    std::shared_ptr<TLCaptureDeviceInput> audioInput() const;
    /// Of the camera's pictures; NaN by NaN without one.
    DWSize contentDimensions() const;

    /// Why there is nothing to preview. This and the errors keep a recording from starting.
    std::optional<std::string> deviceDisabledDescription() const;
    /// What is wrong with the chosen devices, a line for each.
    std::optional<std::string> deviceErrorDescription() const;
    std::optional<std::string> videoDeviceErrorDescription() const;
    std::optional<std::string> audioDeviceErrorDescription() const;

    // Recording. Each operation is an action without a colon, and asserts its `can...`.

    TLCaptureStatus status() const { return _status; }
    bool isRecording() const override { return _status == TLCaptureStatus::Recording || isPaused(); }
    bool isPaused() const override { return _status == TLCaptureStatus::Paused; }
    bool isFinishingRecording() const { return _status == TLCaptureStatus::FinishingRecording; }
    void setFinishingRecording(bool isFinishing);

    bool canStartRecording() const override { return _canStartRecording; }
    bool canPauseRecording() const override { return _status == TLCaptureStatus::Recording; }
    bool canResumeRecording() const override { return isPaused(); }
    bool canStopRecording() const override { return isRecording(); }
    void startRecording() override;
    void pauseRecording() override;
    void resumeRecording() override;
    void stopRecording() override;

    /// Seconds and bytes; NaN and 0 while idle.
    double recordedTime() const override { return _recordedTime; }
    std::int64_t recordedFileSize() const override { return _recordedFileSize; }

    // Monitoring. The last four are actions without a colon.

    /// Linear: 0 for silence, 1 at 6 dB below full scale and 2 at full scale.
    double audioLevel() const { return _audioLevel; }
    float audioPreviewVolume() const { return _audioPreviewVolume; }
    void setAudioPreviewVolume(float volume);
    void increaseAudioPreviewVolume();
    void decreaseAudioPreviewVolume();
    void changeAudioPreviewVolumeToMaximum();
    void changeAudioPreviewVolumeToMinimum();

    // Sources and qualities

    /// Built-in devices first, then by name. Empty while that preview is off.
    TLCaptureDeviceInputSourceItems videoInputSourceItems() const;
    TLCaptureDeviceInputSourceItems audioInputSourceItems() const;
    std::shared_ptr<TLCaptureDeviceInputSourceItem> selectedVideoInputSourceItem() const;
    std::shared_ptr<TLCaptureDeviceInputSourceItem> selectedAudioInputSourceItem() const;
    /// A camera brings its microphone along, until the user has once chosen a microphone.
    void selectInputSourceItem(std::shared_ptr<TLCaptureDeviceInputSourceItem> item);
    /// Whether it is plain which microphone goes with which camera.
    bool canAssociateAudioAndVideoDevices() const override;

    /// In pairs, around the time that a source picker is open.
    void startDiscovingWirelessCaptureDevices() override;
    void stopDiscovingWirelessCaptureDevices() override;

    const TLCaptureQualityItems& captureQualityItems() const { return _captureQualityItems; }
    /// Keeps the selected identifier selected, else selects the first item.
    void setCaptureQualityItems(TLCaptureQualityItems items);
    const std::shared_ptr<TLCaptureQualityItem>& selectedQualityItem() const { return _selectedQualityItem; }
    void setSelectedQualityItem(std::shared_ptr<TLCaptureQualityItem> item);

    // The sources as the control strip lists them. With nothing selected, the selected item is one without a title.

    std::vector<TLKeyrailSource> videoKeyrailInputSourceItems() const override;
    std::vector<TLKeyrailSource> audioKeyrailInputSourceItems() const override;
    TLKeyrailSource selectedVideoKeyrailInputSourceItem() const override;
    TLKeyrailSource selectedAudioKeyrailInputSourceItem() const override;
    void selectKeyrailInputSourceItem(const TLKeyrailSource& item) override;

    std::vector<TLKeybandSource> videoKeybandInputSourceItems() const override;
    std::vector<TLKeybandSource> audioKeybandInputSourceItems() const override;
    TLKeybandSource selectedVideoKeybandInputSourceItem() const override;
    TLKeybandSource selectedAudioKeybandInputSourceItem() const override;
    void selectKeybandInputSourceItem(const TLKeybandSource& item) override;

    // Keys: space records, stops and resumes; the up and down arrows change the monitoring volume.

    bool canHandleSelector(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const;
    void keyDown(const PNEvent& event) override;

protected:
    void didConstruct() override;

private:
    static void declareKeys(PNKeys<Self>& keys);
    static void declareDeviceKeys(PNKeys<Self>& keys);
    static void declareRecordingKeys(PNKeys<Self>& keys);
    static void declareMonitoringKeys(PNKeys<Self>& keys);
    static void declareSourceKeys(PNKeys<Self>& keys);
    static void declareStripKeys(PNKeys<Self>& keys);

    void createDefaultSessionIfWanted();
    void installDefaultSession(const std::shared_ptr<TLCaptureSession>& session);
    void attachSession();
    void detachSession();
    void updateCaptureSessionRunning();

    void chooseVideoInput();
    void chooseAudioInput();
    bool adoptInput(std::string_view mediaType);

    void setFileOutput(std::shared_ptr<TLCaptureFileOutput> fileOutput);
    TLCaptureStatus statusOfFileOutput() const;
    void setStatus(TLCaptureStatus status);
    void updateCanStartRecording();
    void updateRecordingTimeAndSize();
    void measureRecording();
    void showRecording(double time, std::int64_t fileSize);

    void startAudioPreview();
    void measureAudioLevel();

    void handleSpaceKey();

    std::weak_ptr<TLCaptureControllerDelegate> _delegate;

    std::shared_ptr<TLCaptureSession> _session;
    bool _sessionHasBeenSet = false;
    bool _wantsDefaultConfiguration = true;
    bool _sessionIsDefault = false;
    bool _defaultSessionShouldRun = true;
    bool _isCaptureSessionRunning = false;
    bool _isVideoPreviewEnabled = false;
    bool _isAudioPreviewEnabled = false;
    std::shared_ptr<TLCaptureDeviceSelectionController> _deviceSelection;

    std::shared_ptr<TLCaptureFileOutput> _fileOutput;
    TLCaptureStatus _status = TLCaptureStatus::Idle;
    bool _canStartRecording = false;
    double _recordedTime = PNNaN;
    std::int64_t _recordedFileSize = 0;
    /// The last measurement, which is shown again while the host finishes the file.
    double _previouslyRecordedTime = PNNaN;
    std::int64_t _previouslyRecordedFileSize = 0;
    PNTimer _recordingTimeAndSizeTimer;

    std::shared_ptr<TLCaptureAudioPreviewOutput> _audioPreviewOutput;
    float _audioPreviewVolume = 0;
    double _audioLevel = 0;
    PNTimer _audioLevelIndicatorTimer;

    TLCaptureQualityItems _captureQualityItems;
    std::shared_ptr<TLCaptureQualityItem> _selectedQualityItem;
    bool _shouldSelectAssociatedAudioInputSourceItems = true;
    std::int64_t _discoveringWirelessCaptureDevicesCount = 0;

    PNObservations _fileOutputObservations;
    PNObservations _sessionObservations;
    PNObservations _observations;
};
