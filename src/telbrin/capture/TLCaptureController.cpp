// The session: the host's or the default one, and what is attached to it.

#include "telbrin/capture/TLCaptureController.h"

#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/capture/TLCaptureDeviceSelectionController.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

/// Any thread. It is listing the devices that takes time.
std::shared_ptr<TLCaptureSession> buildDefaultSession() {
    TLCaptureDevice::prepareDevices();
    auto session = PNMake<TLCaptureSession>();
    auto output = PNMake<TLCaptureMovieFileOutput>();
    if (PNAssert(session->canAddOutput(*output), "CaptureController could not add file output."))
        session->addOutput(std::move(output));
    return session;
}

} // namespace

// The last default quality is selected at first, so the default list must not be empty.
TLCaptureController::TLCaptureController()
    : _captureQualityItems(TLCaptureQualityItem::defaultItems()), _selectedQualityItem(_captureQualityItems.back()) {
    TLAuditedLogProem(this);
}

void TLCaptureController::didConstruct() {
    Base::didConstruct();
    // Both texts follow the devices, which change without a call to this class, and both bear on
    // whether a recording may start.
    for (const char* key : {"deviceDisabledDescription", "deviceErrorDescription"})
        _observations += observe(key, [this] { updateCanStartRecording(); });
}

TLCaptureController::~TLCaptureController() {
    // A paused recording counts as well. The output is stopped while its session is still attached
    // and, if it is the default one, not yet stopped.
    if (_fileOutput && isRecording())
        _fileOutput->stopRecording();
    detachSession();
    TLAuditedLogProem(this);
}

void TLCaptureController::declareKeys(PNKeys<Self>& keys) {
    keys.add("delegate", &Self::delegate);
    // Observing these two must not switch the camera on, so the keys do not build the default session.
    keys.add("session", &Self::_session);
    keys.add("fileOutput", &Self::_fileOutput);
    keys.add("captureSessionRunning", &Self::isCaptureSessionRunning);
    keys.add("wantsDefaultConfiguration", &Self::wantsDefaultConfiguration, &Self::setWantsDefaultConfiguration);
    keys.add("videoPreviewEnabled", &Self::isVideoPreviewEnabled, &Self::setVideoPreviewEnabled);
    keys.add("audioPreviewEnabled", &Self::isAudioPreviewEnabled, &Self::setAudioPreviewEnabled);
    declareDeviceKeys(keys);
    declareRecordingKeys(keys);
    declareMonitoringKeys(keys);
    declareSourceKeys(keys);
    declareStripKeys(keys);
}

// Two weak pointers count as the same delegate when neither orders before the other by owner,
// which also tells a dead delegate from an empty pointer.
void TLCaptureController::setDelegate(std::weak_ptr<TLCaptureControllerDelegate> delegate) {
    auto change = changing("delegate");
    // A delegate that has died reads as null too, yet was there when the permission was last worked out.
    if (!delegate.owner_before(_delegate) && !_delegate.owner_before(delegate))
        return;
    TLAuditedLogProem(this, "delegate: %@", TLObjectDesc(delegate.lock()));
    _delegate = std::move(delegate);
    updateCanStartRecording();
}

void TLCaptureController::setVideoPreviewEnabled(bool isEnabled) {
    assign("videoPreviewEnabled", _isVideoPreviewEnabled, isEnabled);
}

void TLCaptureController::setAudioPreviewEnabled(bool isEnabled) {
    assign("audioPreviewEnabled", _isAudioPreviewEnabled, isEnabled);
}

// The default session

void TLCaptureController::setWantsDefaultConfiguration(bool wants) {
    assign("wantsDefaultConfiguration", _wantsDefaultConfiguration, wants);
}

std::shared_ptr<TLCaptureSession> TLCaptureController::session() {
    createDefaultSessionIfWanted();
    return _session;
}

std::shared_ptr<TLCaptureFileOutput> TLCaptureController::fileOutput() {
    createDefaultSessionIfWanted();
    return _fileOutput;
}

// Builds on the calling thread, so the caller waits while the devices are listed.
void TLCaptureController::createDefaultSessionIfWanted() {
    if (_sessionHasBeenSet || !_wantsDefaultConfiguration)
        return;
    // Asking for the session overrides an earlier `stopDefaultSession`, so the new session is
    // started once installed.
    _defaultSessionShouldRun = true;
    installDefaultSession(buildDefaultSession());
}

// Builds on a background queue and installs on the main one, where the controller's state belongs.
// Until then `_session` stays as it is, and a getter called meanwhile builds a session of its own.
void TLCaptureController::createDefaultSessionAndFileOutputAsynchronously() {
    if (_sessionHasBeenSet)
        return;
    // Setting null still counts as setting a session, so later getters build nothing, even if a
    // default is wanted again afterwards.
    if (!_wantsDefaultConfiguration)
        return setSession(nullptr, false, false);

    _defaultSessionShouldRun = true;
    auto install = ifAlive([this](const std::shared_ptr<TLCaptureSession>& built) { installDefaultSession(built); });
    PNQueue::global().async(
        [install] { PNQueue::main().async([install, built = buildDefaultSession()]() mutable { install(built); }); });
}

void TLCaptureController::installDefaultSession(const std::shared_ptr<TLCaptureSession>& session) {
    // Checked again because a session may have been set during the build. Whichever arrives first
    // stays, and the later one is dropped without being started.
    if (_sessionHasBeenSet)
        return;
    setSession(session, true, true);
    // An observer may have put its own session in place by now.
    if (_session != session)
        return;
    // Set only after `setSession`, whose `detachSession` clears this flag and, if it were already
    // set, would try to stop the former session, which is null here.
    _sessionIsDefault = true;
    if (_selectedQualityItem)
        _selectedQualityItem->applyToSession(*session);
    if (_defaultSessionShouldRun)
        session->startRunning();
}

void TLCaptureController::startDefaultSession() {
    // Remembered even while there is no session, for `installDefaultSession` to read when a
    // background build arrives.
    _defaultSessionShouldRun = true;
    // This flag is true only while `_session` holds a default session, so the pointer needs no
    // check of its own.
    if (_sessionIsDefault)
        _session->startRunning();
}

void TLCaptureController::stopDefaultSession() {
    _defaultSessionShouldRun = false;
    if (_sessionIsDefault)
        _session->stopRunning();
}

// Any session

void TLCaptureController::setSession(std::shared_ptr<TLCaptureSession> session, bool videoPreviewEnabled,
                                     bool audioPreviewEnabled) {
    TLAuditedLogProem(this, "session: %@ videoPreviewEnabled: %d audioPreviewEnabled: %d", TLObjectDesc(session),
                      videoPreviewEnabled, audioPreviewEnabled);
    // Comes before the comparison, so that null given to a new controller, whose session is null
    // already, still rules out a default session.
    _sessionHasBeenSet = true;
    if (session == _session)
        return;

    // The recording ends first, while the former session still has its outputs and, if it is the
    // default one, has not been stopped by `detachSession`.
    if (isRecording())
        stopRecording();
    detachSession();
    if (_audioLevelIndicatorTimer.isValid()) {
        // `detachSession` has cleared `_audioPreviewOutput` by now, so this last measurement is
        // taken without the former session's output.
        _audioLevelIndicatorTimer.invalidate();
        measureAudioLevel();
    }

    assign("session", _session, std::move(session));
    // Both flags must be stored before `attachSession`, which reads them to decide which devices
    // to choose.
    setVideoPreviewEnabled(videoPreviewEnabled);
    setAudioPreviewEnabled(audioPreviewEnabled);
    if (_session)
        attachSession();
    updateCanStartRecording();
    updateCaptureSessionRunning();
}

void TLCaptureController::attachSession() {
    // The steps below can run observers that set another session. Comparing this copy with
    // `_session` stops the rest of the work for a session that has been replaced.
    const auto session = _session;
    // `Initial` runs the handler at once, so the file output is in place before any device is
    // chosen, and `adoptInput` can look at its connections. Later changes of the outputs arrive
    // the same way.
    _sessionObservations +=
        observe(*session, "outputs", PNObserve::Initial, [this] { setFileOutput(_session->firstFileOutput()); });
    for (const auto name : {TLCaptureSessionDidStartRunningNotification, TLCaptureSessionDidStopRunningNotification}) {
        _sessionObservations += PNNotificationCenter::defaultCenter().observeOnMainThread(
            name, session.get(), ifAlive([this](const PNNotification&) {
                updateCanStartRecording();
                updateCaptureSessionRunning();
            }));
    }

    {
        // The former one goes first: it takes its devices along, and may have served this very session before.
        auto change = changing("captureDeviceSelectionController");
        _deviceSelection = nullptr;
        _deviceSelection = PNMake<TLCaptureDeviceSelectionController>(session);
    }
    // Video goes before audio, since `chooseAudioInput` looks for the microphone that belongs to
    // the chosen camera.
    if (_session == session && _isVideoPreviewEnabled)
        chooseVideoInput();
    if (_session == session && _isAudioPreviewEnabled)
        chooseAudioInput();
    if (_session == session && _isAudioPreviewEnabled)
        startAudioPreview();
}

// Must run while `_session` is still the former session, since the preview output is removed from
// that one. A host's session loses only this output and goes on running; a default session is
// stopped.
void TLCaptureController::detachSession() {
    _sessionObservations.clear();
    if (const auto output = std::exchange(_audioPreviewOutput, nullptr))
        _session->removeOutput(*output);
    if (std::exchange(_sessionIsDefault, false))
        _session->stopRunning();
}

// No session reads as not running. Observers hear only of real changes, although `setSession` and
// both notifications lead here.
void TLCaptureController::updateCaptureSessionRunning() {
    assignIfChanged("captureSessionRunning", _isCaptureSessionRunning, _session && _session->isRunning());
}
