#include "telbrin/now_playing/TLRemoteCommands.h"

#include "telbrin/playback/TLPlayerController.h"

namespace {

using enum YNCommand;

bool isEnabled(const TLPlayerController& controller, YNCommand command) {
    switch (command) {
    case Play: return controller.canPlay();
    case Pause:
    case Stop: return controller.canPause();
    case TogglePlayback:
    case ChangeRate: return controller.canTogglePlayback();
    case Next: return controller.canSeekChapterForward();
    case Previous: return controller.canSeekChapterBackward();
    case BeginScanningForward:
    case EndScanningForward: return controller.canScanForward();
    case BeginScanningBackward:
    case EndScanningBackward: return controller.canScanBackward();
    case SkipForward:
    case SkipBackward:
    case SeekToPosition: return controller.canSeek();
    }
    return true;
}

bool isTime(std::optional<double> option) {
    return option && !std::isnan(*option);
}

bool canPerform(const TLPlayerController& controller, YNCommand command, const YNCommandOptions& options) {
    switch (command) {
    // A scan that has begun can always be ended.
    case EndScanningForward:
    case EndScanningBackward: return true;
    case SkipForward:
    case SkipBackward: return isEnabled(controller, command) && isTime(options.skipInterval);
    case SeekToPosition: return isEnabled(controller, command) && isTime(options.playbackPosition);
    default: return isEnabled(controller, command);
    }
}

/// A position counts from the start of what is played, as the published time does.
double timeOfPosition(const TLPlayerController& controller, double position) {
    return std::isfinite(controller.minTime()) ? controller.minTime() + position : position;
}

void perform(TLPlayerController& controller, YNCommand command, const YNCommandOptions& options) {
    switch (command) {
    case Play: return controller.play();
    case Pause:
    case Stop: return controller.pause();
    case TogglePlayback: return controller.togglePlayback();
    case Next: return controller.seekChapterForward();
    case Previous: return controller.seekChapterBackward();
    case BeginScanningForward: return controller.beginScanningForward();
    case EndScanningForward: return controller.endScanningForward();
    case BeginScanningBackward: return controller.beginScanningBackward();
    case EndScanningBackward: return controller.endScanningBackward();
    case SkipForward:
    case SkipBackward: return controller.seekByTimeInterval(*options.skipInterval);
    case ChangeRate: return controller.setRate(options.playbackRate.value_or(0));
    case SeekToPosition: return controller.seekToTime(timeOfPosition(controller, *options.playbackPosition));
    }
}

} // namespace

YNYonder::Commands TLSupportedRemoteCommands(const TLPlayerController* controller) {
    YNYonder::Commands commands;
    for (const YNCommand command : {Play, Pause, Stop, TogglePlayback, BeginScanningForward, EndScanningForward,
                                    BeginScanningBackward, EndScanningBackward, ChangeRate, SeekToPosition})
        commands[command] = controller && isEnabled(*controller, command);
    if (controller && (isEnabled(*controller, Next) || isEnabled(*controller, Previous)))
        for (const YNCommand command : {Next, Previous})
            commands[command] = isEnabled(*controller, command);
    return commands;
}

YNCommandStatus TLPerformRemoteCommand(TLPlayerController& controller, YNCommand command,
                                       const YNCommandOptions& options) {
    if (!canPerform(controller, command, options))
        return YNCommandStatus::Failed;
    perform(controller, command, options);
    return YNCommandStatus::Success;
}
