#pragma once

#include <string_view>

/// What a record button does when it is pressed, in a control set and in the control strip alike.
struct TLRecordingOperation {
    enum class Symbol { Record, Pause, Stop };

    /// The Option key turns stop into pause while recording, and resume into stop while paused.
    static TLRecordingOperation next(bool isRecording, bool isPaused, bool isOptionKeyPressed);

    /// The action of the recording model, and its key that allows that.
    std::string_view action;
    std::string_view permissionKey;
    std::string_view accessibilityLabelKey;
    Symbol symbol;
};

inline constexpr std::string_view TLRecordingPermissionKeys[] = {"canStartRecording", "canPauseRecording",
                                                                 "canResumeRecording", "canStopRecording"};
