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

// Damaged media. These are measured in the media's own time, not the clock's, so that a slow machine or a slow
// server makes no good file fail.

/// Video that has given no picture at all while the decoder went through this much of it, in one pass from a key
/// frame, counts as undecodable: the item goes on as sound alone, or fails without sound.
inline constexpr Microseconds picturelessVideo = 10 * oneSecond;

} // namespace WaitLimits
