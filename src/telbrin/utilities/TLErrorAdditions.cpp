#include "telbrin/utilities/TLErrorAdditions.h"

#include "platform/runtime/PNError.h"

std::string TLLocalizedSummary(const PNError& error) {
    std::string summary;
    for (const std::string& text :
         {error.localizedDescription(), error.localizedFailureReason(), error.localizedRecoverySuggestion()})
        if (!text.empty())
            summary += (summary.empty() ? "" : " ") + text;
    return summary;
}
