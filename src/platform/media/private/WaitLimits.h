#pragma once

#include "platform/media/private/FFmpeg.h"

/// How long the engine waits on the outside world. Every wait for a file, a server, a decoder or the sound server
/// ends by one of these: it gets what it waited for, goes on without it, or gives up and says why.
namespace WaitLimits {

// Servers

/// A read from a server that brings no byte for this long fails, with a network error. Playing waits meanwhile, and
/// shows what has arrived; a server that sends slowly but steadily never fails.
inline constexpr Microseconds networkSilence = 10 * oneSecond;

/// Seconds that the sound server may take to connect a stream before playback goes on by the system's clock.
inline constexpr double soundConnection = 0.5;

} // namespace WaitLimits
