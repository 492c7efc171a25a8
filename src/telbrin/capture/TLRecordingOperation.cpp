/*
 * Picks the button's operation by testing the idle state first, so paused and Option count only
 * during a recording.
 */
#include "telbrin/capture/TLRecordingOperation.h"

TLRecordingOperation TLRecordingOperation::next(bool isRecording, bool isPaused, bool isOptionKeyPressed) {
    if (!isRecording)
        return {"startRecording", "canStartRecording", "start recording", Symbol::Record};
    if (isPaused && !isOptionKeyPressed)
        return {"resumeRecording", "canResumeRecording", "resume recording", Symbol::Record};
    if (!isPaused && isOptionKeyPressed)
        return {"pauseRecording", "canPauseRecording", "pause recording", Symbol::Pause};
    // Two cases are left: running without Option, and paused with Option.
    return {"stopRecording", "canStopRecording", "stop recording", Symbol::Stop};
}
