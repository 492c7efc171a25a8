#pragma once

#include "platform/runtime/PNError.h"

inline constexpr std::string_view SonaricErrorDomain = "SonaricErrorDomain";

/// The codes of `SonaricErrorDomain`.
enum class TLMediaErrorCode : std::int64_t {
    Unknown = -11800,
    DeviceWasDisconnected = -11814,
    DeviceInUseByAnotherApplication = -11815,
    NoImageAtTime = -11832,

    Cancelled = 1,
    FileNotFound = 2,
    NotPermitted = 3,
    FormatNotRecognized = 4,
    DecodeFailed = 5,
    NetworkFailed = 6,
    DiskFull = 7,
    EncodeFailed = 8,
};

/// An error of the media domain. Without a description it gets the usual one for its code.
std::shared_ptr<PNError> TLMakeMediaError(TLMediaErrorCode code, PNError::Details details = {});

/// False for null.
bool TLIsMediaError(const std::shared_ptr<PNError>& error, TLMediaErrorCode code);
