// The keys that a capture view hands on.

#include "telbrin/capture/TLCaptureController.h"

// A null method, or an event that is neither a key press nor a key release, is refused before its
// character is read.
bool TLCaptureController::canHandleSelector(EventMethod method, const PNEvent& event, bool shouldIgnoreSpaceKey) const {
    if (!method || !event.matches(PNEventMask::KeyDown | PNEventMask::KeyUp))
        return false;
    const char32_t key = event.keyCharacter();
    return key == PNUpArrowFunctionKey || key == PNDownArrowFunctionKey || (key == U' ' && !shouldIgnoreSpaceKey);
}

void TLCaptureController::keyDown(const PNEvent& event) {
    const bool goesAllTheWay = event.hasModifier(PNEventModifierFlags::Option);
    switch (event.keyCharacter()) {
    // An event without a character ends here and does not reach the base class.
    case 0: return;
    case PNUpArrowFunctionKey:
        return goesAllTheWay ? changeAudioPreviewVolumeToMaximum() : increaseAudioPreviewVolume();
    case PNDownArrowFunctionKey:
        return goesAllTheWay ? changeAudioPreviewVolumeToMinimum() : decreaseAudioPreviewVolume();
    case U' ': return handleSpaceKey();
    default: return Base::keyDown(event);
    }
}

// The tests guard the assertions in the three operations. Resuming is tested before stopping, so a
// recording that allows both is resumed; if no test holds, nothing happens.
void TLCaptureController::handleSpaceKey() {
    if (canStartRecording())
        startRecording();
    else if (canResumeRecording())
        resumeRecording();
    else if (canStopRecording())
        stopRecording();
}
