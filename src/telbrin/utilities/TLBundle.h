#pragma once

#include "platform/runtime/PNBundle.h"

/// The framework's own resources.
const PNBundle& TLBundle();

/// The text for `key` in resources/strings/, or the key itself when there is none. Any thread.
std::string TLLocalizedString(std::string_view key);
std::string TLLocalizedStringFromTable(std::string_view key, std::string_view table);

/// A movie file of a bundle; a name without an extension also finds "<name>.mov". Empty when there is none.
PNURL TLURLForMovieResource(const PNBundle& bundle, std::string_view name);
