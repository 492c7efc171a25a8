#pragma once

#include "platform/desktop/YNYonder.h"

class TLPlayerController;

// What the commands of the now-playing service mean to a playback controller. Main thread.

/// All are disabled for null. The two that move by chapters are left out unless one of them is possible.
YNYonder::Commands TLSupportedRemoteCommands(const TLPlayerController* controller);

/// Fails, and changes nothing, when the controller cannot do that now or an option is missing. Ignores a command that
/// it does not know.
YNCommandStatus TLPerformRemoteCommand(TLPlayerController& controller, YNCommand command,
                                       const YNCommandOptions& options);
