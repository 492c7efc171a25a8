// The file output, the status that follows it, and the recorded time and size.

#include "telbrin/capture/TLCaptureController.h"

#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLCaptureSession.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNQueue.h"
#include "telbrin/utilities/TLLogging.h"

namespace {

constexpr double recordingTimeAndSizeInterval = 0.25;

void logIgnoredException(std::string_view exception) {
    TLLog(PNLogType::Error, "*** TLCaptureController: ignoring exception '%@' that raised during delegate method",
          exception);
}

} // namespace

void TLCaptureController::declareRecordingKeys(PNKeys<Self>& keys) {
    keys.add("status", &Self::status);
    keys.add("recording", &Self::isRecording).dependsOn("status");
    keys.add("paused", &Self::isPaused).dependsOn("status");
    keys.add("finishingRecording", &Self::isFinishingRecording, &Self::setFinishingRecording).dependsOn("status");
    // No dependency on the status here: updateCanStartRecording assigns this key itself, because
    // it also rests on the session, the output, the delegate and the device errors.
    keys.add("canStartRecording", &Self::canStartRecording);
    keys.add("canPauseRecording", &Self::canPauseRecording).dependsOn("status");
    keys.add("canResumeRecording", &Self::canResumeRecording).dependsOn("status");
    keys.add("canStopRecording", &Self::canStopRecording).dependsOn("status");
    keys.add("recordedTime", &Self::recordedTime);
    keys.add("recordedFileSize", &Self::recordedFileSize);

    keys.action("startRecording", &Self::startRecording);
    keys.action("pauseRecording", &Self::pauseRecording);
    keys.action("resumeRecording", &Self::resumeRecording);
    keys.action("stopRecording", &Self::stopRecording);
}

// Operations. None of them sets the status: that follows the file output.

void TLCaptureController::startRecording() {
    const TLLogActivity activity("StartRecording");
    TLAuditedLogProem(this);
    // Checks the stored flag, which is as recent as the last updateCanStartRecording, and does not
    // work the conditions out again.
    PNAssert(_canStartRecording, "TLCaptureController can not start recording!");
    // The weak delegate is locked and the output copied, so both stay alive through the call even
    // if the delegate replaces the file output meanwhile.
    const auto delegate = _delegate.lock();
    const auto output = _fileOutput;
    if (!delegate || !output)
        return;
    try {
        // The delegate is handed the output and has to start it. The status moves on once the
        // output's "recording" key changes and the observer in setFileOutput sees it.
        delegate->captureControllerStartRecordingToFileOutput(*this, *output);
    } catch (const std::exception& exception) {
        // The exception stops here, so a failing delegate does not unwind into the caller, such as
        // the key handling. Anything not derived from std::exception is logged as "unknown".
        logIgnoredException(exception.what());
    } catch (...) {
        logIgnoredException("unknown");
    }
}

void TLCaptureController::pauseRecording() {
    TLAuditedLogProem(this);
    PNAssert(canPauseRecording(), "TLCaptureController can not pause recording!");
    if (_fileOutput)
        _fileOutput->pauseRecording();
}

void TLCaptureController::resumeRecording() {
    TLAuditedLogProem(this);
    PNAssert(canResumeRecording(), "TLCaptureController can not resume recording!");
    if (_fileOutput)
        _fileOutput->resumeRecording();
}

void TLCaptureController::stopRecording() {
    const TLLogActivity activity("StopRecording");
    TLAuditedLogProem(this);
    PNAssert(canStopRecording(), "TLCaptureController can not stop recording!");
    if (_fileOutput)
        _fileOutput->stopRecording();
}

// Status

void TLCaptureController::setFileOutput(std::shared_ptr<TLCaptureFileOutput> fileOutput) {
    TLAuditedLogProem(this, "fileOutput: %@", TLObjectDesc(fileOutput));
    auto change = changing("fileOutput");
    if (fileOutput == _fileOutput)
        return;

    const bool wasRecording = isRecording();
    // The former output must be stopped before the swap, since stopRecording acts on whatever
    // _fileOutput holds.
    if (wasRecording)
        stopRecording();
    // Dropped before the swap, so that late changes of the former output can no longer set the
    // status.
    _fileOutputObservations.clear();
    _fileOutput = std::move(fileOutput);
    if (_fileOutput)
        for (const char* key : {"recording", "recordingPaused"})
            _fileOutputObservations += observe(*_fileOutput, key, [this] { setStatus(statusOfFileOutput()); });
    // The former output stops later, and unobserved.
    if (wasRecording)
        setStatus(statusOfFileOutput());
    // Needed even after setStatus, which returns early on an equal status, because the new output
    // itself decides whether recording can start.
    updateCanStartRecording();
}

// The recording flag is tested first, so an output that is paused but not recording counts as
// idle. FinishingRecording does not come from here but from setFinishingRecording.
TLCaptureStatus TLCaptureController::statusOfFileOutput() const {
    if (!_fileOutput || !_fileOutput->isRecording())
        return TLCaptureStatus::Idle;
    return _fileOutput->isRecordingPaused() ? TLCaptureStatus::Paused : TLCaptureStatus::Recording;
}

void TLCaptureController::setFinishingRecording(bool isFinishing) {
    setStatus(isFinishing ? TLCaptureStatus::FinishingRecording : TLCaptureStatus::Idle);
}

void TLCaptureController::setStatus(TLCaptureStatus status) {
    TLAuditedLogProem(this, "status: %ld", status);
    auto change = changing("status");
    if (std::exchange(_status, status) == status)
        return;
    // Both updates read _status, so they must follow the exchange above.
    updateCanStartRecording();
    updateRecordingTimeAndSize();
}

void TLCaptureController::updateCanStartRecording() {
    // The null tests come first because the later ones dereference the session and the output. An
    // output that is not attached to the session is not ready.
    const bool isReady = _session && _session->isRunning() && _fileOutput && _session->containsOutput(*_fileOutput);
    assign("canStartRecording", _canStartRecording,
           isReady && !_delegate.expired() && _status == TLCaptureStatus::Idle && !deviceDisabledDescription() &&
               !deviceErrorDescription());
}

// Time and size

void TLCaptureController::updateRecordingTimeAndSize() {
    if (_status == TLCaptureStatus::Recording) {
        // Measures at once as well, so that the display does not wait for the first tick.
        _recordingTimeAndSizeTimer =
            PNTimer::every(recordingTimeAndSizeInterval, PNQueue::main(), ifAlive([this] { measureRecording(); }));
        return measureRecording();
    }

    // The timer is valid only when a recording has just been left. One last measurement catches
    // what was recorded since the last tick; if the output has already stopped, measureRecording
    // keeps the earlier values.
    if (_recordingTimeAndSizeTimer.isValid()) {
        _recordingTimeAndSizeTimer.invalidate();
        measureRecording();
    }
    // Finishing shows the last measurement again and idle clears the display with NaN and 0.
    // Paused has no branch: a recording paused at 12.5 seconds goes on showing 12.5.
    if (_status == TLCaptureStatus::FinishingRecording)
        showRecording(_previouslyRecordedTime, _previouslyRecordedFileSize);
    else if (_status == TLCaptureStatus::Idle)
        showRecording(PNNaN, 0);
}

void TLCaptureController::measureRecording() {
    if (!_fileOutput || !_fileOutput->isRecording())
        return;
    _previouslyRecordedTime = _fileOutput->recordedDuration().seconds();
    _previouslyRecordedFileSize = _fileOutput->recordedFileSize();
    showRecording(_previouslyRecordedTime, _previouslyRecordedFileSize);
}

void TLCaptureController::showRecording(double time, std::int64_t fileSize) {
    // The size goes first, so an observer of recordedTime that also reads the size gets both from
    // the same measurement.
    assign("recordedFileSize", _recordedFileSize, fileSize);
    assign("recordedTime", _recordedTime, time);
}
