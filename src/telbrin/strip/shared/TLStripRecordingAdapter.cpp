/*
 * Declares the recording keys and actions that the adapter answers to, and lists the keys that
 * follow the host's. relayKeys in the header takes that list and makes each key depend on the one
 * of the same name in the host's object, so a change announced there is announced here as well.
 */
#include "telbrin/strip/shared/TLStripRecordingAdapter.h"

#include "telbrin/capture/TLRecordingOperation.h"

void TLStripRecordingAdapter::declareKeys(PNKeys<Self>& keys) {
    keys.add("canStartRecording", &Self::canStartRecording);
    keys.add("canPauseRecording", &Self::canPauseRecording);
    keys.add("canResumeRecording", &Self::canResumeRecording);
    keys.add("canStopRecording", &Self::canStopRecording);
    keys.add("recording", &Self::isRecording);
    keys.add("paused", &Self::isPaused);
    keys.add("recordedTime", &Self::recordedTime);
    keys.add("recordedFileSize", &Self::recordedFileSize);
    keys.add("canAssociateAudioAndVideoDevices", &Self::canAssociateAudioAndVideoDevices);

    keys.action("startRecording", &Self::startRecording);
    keys.action("pauseRecording", &Self::pauseRecording);
    keys.action("resumeRecording", &Self::resumeRecording);
    keys.action("stopRecording", &Self::stopRecording);
}

std::vector<std::string_view> TLStripRecordingAdapter::relayedKeys(const TLStripRecordingGeneration& generation) {
    std::vector<std::string_view> keys{"recording", "paused", "recordedTime", "recordedFileSize"};
    keys.insert(keys.end(), std::begin(TLRecordingPermissionKeys), std::end(TLRecordingPermissionKeys));
    // Each kind adds its list and its selection: 4 state keys and 3 times 2 make 10, besides the
    // permission keys.
    for (const auto& kind : {generation.video, generation.audio, generation.screen})
        keys.insert(keys.end(), {kind.itemsKey, kind.selectedKey});
    return keys;
}
