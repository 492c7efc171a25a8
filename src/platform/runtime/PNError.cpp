/*
 * Builds errors and writes them out for logs, with the domain and code first and then the texts
 * that are present.
 */
#include "platform/runtime/PNError.h"

#include "platform/runtime/PNFormat.h"

#include <system_error>

void PNError::declareKeys(PNKeys<Self>& keys) {
    keys.add("domain", &Self::domain);
    keys.add("code", &Self::code);
    keys.add("localizedDescription", &Self::localizedDescription);
    keys.add("localizedFailureReason", &Self::localizedFailureReason);
}

PNError::PNError(std::string_view domain, std::int64_t code, Details details)
    : _domain(domain), _code(code), _details(std::move(details)) {}

std::shared_ptr<PNError> PNError::posix(int number, std::string description) {
    // For `ENOENT` the failure reason is the system's message with a full stop added, such as "No
    // such file or directory.".
    return PNMake<PNError>(PNPOSIXErrorDomain, number,
                           Details{std::move(description), std::generic_category().message(number) + "."});
}

std::string PNError::description() const {
    // Gives, for example, PNPOSIXErrorDomain 2 "Cannot open." "No such file or directory.". The
    // recovery suggestion, underlying error and user info are left out.
    std::string text = PNFormat("%@ %ld", _domain, _code);
    for (const std::string& sentence : {_details.description, _details.failureReason})
        if (!sentence.empty())
            text += " \"" + sentence + "\"";
    return text;
}
