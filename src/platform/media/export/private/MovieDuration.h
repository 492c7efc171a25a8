#pragma once

#include "platform/media/private/FFmpeg.h"

/// Makes a finished movie file end after `duration` at the latest, by changing its edit lists in place: FFmpeg's
/// muxer can hide samples before the start of a movie, but none after its end. False when that fails.
bool limitMovieDuration(const std::string& path, Microseconds duration);
