#pragma once

#include "platform/runtime/PNObject.h"

inline constexpr std::string_view PNPOSIXErrorDomain = "PNPOSIXErrorDomain";

/// Something that went wrong in the world, told so that a user can read it. Immutable; any thread.
class PNError : public PNObject {
    PN_OBJECT(PNError, PNObject);

public:
    /// An empty text is an absent one.
    struct Details {
        std::string description;
        std::string failureReason;
        std::string recoverySuggestion;
        std::shared_ptr<PNError> underlyingError;
        PNDictionary userInfo;
    };

    PNError(std::string_view domain, std::int64_t code, Details details = {});

    /// The error for an `errno` value, with the system's text as its failure reason.
    static std::shared_ptr<PNError> posix(int number, std::string description);

    const std::string& domain() const { return _domain; }
    std::int64_t code() const { return _code; }
    const std::string& localizedDescription() const { return _details.description; }
    const std::string& localizedFailureReason() const { return _details.failureReason; }
    const std::string& localizedRecoverySuggestion() const { return _details.recoverySuggestion; }
    const std::shared_ptr<PNError>& underlyingError() const { return _details.underlyingError; }
    const PNDictionary& userInfo() const { return _details.userInfo; }

    std::string description() const override;

private:
    static void declareKeys(PNKeys<Self>& keys);

    std::string _domain;
    std::int64_t _code;
    Details _details;
};
