#pragma once

#include "telbrin/strip/shared/TLStripAdapter.h"
#include "telbrin/strip/shared/TLStripRecordingGeneration.h"

/// Makes a whole recording model of a host's own recorder. It never notifies by itself, but passes on what the host's
/// object announces. Main thread.
class TLStripRecordingAdapter : public TLStripAdapter, public virtual TLStripRecordingModel {
    PN_OBJECT(TLStripRecordingAdapter, TLStripAdapter);

public:
    using Recorder = TLStripRecordingControlling;

    void startRecording() override { ask(&Recorder::startRecording); }
    void pauseRecording() override { ask(&Recorder::pauseRecording); }
    void resumeRecording() override { ask(&Recorder::resumeRecording); }
    void stopRecording() override { ask(&Recorder::stopRecording); }
    bool canStartRecording() const override { return ask(&Recorder::canStartRecording); }
    bool canPauseRecording() const override { return ask(&Recorder::canPauseRecording); }
    bool canResumeRecording() const override { return ask(&Recorder::canResumeRecording); }
    bool canStopRecording() const override { return ask(&Recorder::canStopRecording); }

    bool isRecording() const override { return ask(&Recorder::isRecording); }
    bool isPaused() const override { return ask(&Recorder::isPaused); }
    double recordedTime() const override { return ask(&Recorder::recordedTime); }
    std::int64_t recordedFileSize() const override { return ask(&Recorder::recordedFileSize); }
    bool canAssociateAudioAndVideoDevices() const override { return false; }

protected:
    /// For a subclass that has declared its generation's keys: makes them, and this class's, follow the host's.
    template <class Adapter>
    static void relayKeys(PNKeys<Adapter>& keys, const TLStripRecordingGeneration& generation) {
        for (const std::string_view key : relayedKeys(generation))
            keys.extend(key).dependsOnIfDeclared(std::string(generation.externalModelKey).append(".").append(key));
    }

private:
    static void declareKeys(PNKeys<Self>& keys);
    static std::vector<std::string_view> relayedKeys(const TLStripRecordingGeneration& generation);
};
