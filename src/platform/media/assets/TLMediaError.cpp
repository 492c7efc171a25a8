/*
 * Builds and recognizes errors of the media domain. TLMakeMediaError fills in a missing
 * description from a table of usual texts, and TLIsMediaError compares both domain and code.
 */
#include "platform/media/assets/TLMediaError.h"

namespace {

const char* usualDescription(TLMediaErrorCode code) {
    switch (code) {
    // Unknown leaves the switch for the general text below, as does a value outside the
    // enumeration. With no default label, compilers can warn when a new code lacks a case.
    case TLMediaErrorCode::Unknown: break;
    case TLMediaErrorCode::DeviceWasDisconnected: return "The device was turned off or disconnected.";
    case TLMediaErrorCode::DeviceInUseByAnotherApplication: return "The device is being used by another application.";
    case TLMediaErrorCode::NoImageAtTime: return "The media has no picture at that time.";
    case TLMediaErrorCode::Cancelled: return "The operation was cancelled.";
    case TLMediaErrorCode::FileNotFound: return "The media could not be found.";
    case TLMediaErrorCode::NotPermitted: return "You do not have permission to open the media.";
    case TLMediaErrorCode::FormatNotRecognized: return "The media is damaged, or its format is not supported.";
    case TLMediaErrorCode::DecodeFailed: return "The media could not be decoded.";
    case TLMediaErrorCode::NetworkFailed: return "The media could not be loaded from the server.";
    case TLMediaErrorCode::DiskFull: return "The disk is full.";
    case TLMediaErrorCode::EncodeFailed: return "The media could not be encoded.";
    }
    return "The operation could not be completed.";
}

} // namespace

std::shared_ptr<PNError> TLMakeMediaError(TLMediaErrorCode code, PNError::Details details) {
    // A caller's own description is kept; only an empty one is replaced.
    if (details.description.empty())
        details.description = usualDescription(code);
    return PNMake<PNError>(SonaricErrorDomain, static_cast<std::int64_t>(code), std::move(details));
}

// The domain is compared too, since another domain may use the same number, such as 2.
bool TLIsMediaError(const std::shared_ptr<PNError>& error, TLMediaErrorCode code) {
    return error && error->domain() == SonaricErrorDomain && error->code() == static_cast<std::int64_t>(code);
}
