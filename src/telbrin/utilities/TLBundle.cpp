#include "telbrin/utilities/TLBundle.h"

const PNBundle& TLBundle() {
    return PNBundle::builtIn();
}

std::string TLLocalizedString(std::string_view key) {
    return TLBundle().localizedString(key);
}

std::string TLLocalizedStringFromTable(std::string_view key, std::string_view table) {
    return TLBundle().localizedString(key, {}, table);
}

PNURL TLURLForMovieResource(const PNBundle& bundle, std::string_view name) {
    const PNURL url = bundle.URLForResource(name);
    const bool hasExtension = name.find('.', name.rfind('/') + 1) != std::string_view::npos;
    return url.isEmpty() && !name.empty() && !hasExtension ? bundle.URLForResource(name, "mov") : url;
}
