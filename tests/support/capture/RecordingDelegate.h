/*
 * Lets a test follow a recording to its end: the start call picks a file, and the completion
 * handler stores the outcome for the test to read.
 */
#pragma once

#include "platform/media/capture/TLCaptureFileOutput.h"
#include "support/runtime/TestEnvironment.h"
#include "telbrin/capture/TLCaptureController.h"

/// Records each take to a new temporary file, and keeps how it ended.
struct RecordingDelegate final : TLCaptureControllerDelegate, std::enable_shared_from_this<RecordingDelegate> {
    void captureControllerStartRecordingToFileOutput(TLCaptureController&, TLCaptureFileOutput& output) override {
        path = makeTemporaryDirectory() + "/take.mp4";
        hasFinished = false;
        // The handler owns the delegate, so it can run after others let go. This needs a delegate
        // held by a shared_ptr, or shared_from_this() throws.
        output.startRecordingToOutputFileURL(PNURL::fileURL(path), [self = shared_from_this()](auto&, auto& outcome) {
            self->hasFinished = true;
            self->error = outcome;
        });
    }

    std::string path;
    bool hasFinished = false;
    std::shared_ptr<PNError> error;
};
