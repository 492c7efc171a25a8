#pragma once

#include "platform/runtime/PNValue.h"

/// The short boxes in the user data of an MP4 or MOV file, by type. FFmpeg passes on only those that it knows.
std::map<std::uint32_t, PNData> readMovieUserData(const std::string& path);
