/*
 * Describes one selectable option through its observable keys, a test for characteristics and a
 * text for logs.
 */
#include "platform/media/assets/TLMediaSelectionOption.h"

#include "platform/runtime/PNFormat.h"

#include <algorithm>

TLMediaSelectionOption::TLMediaSelectionOption() = default;

// The characteristics are string views, so their text must outlive the option; the
// TLMediaCharacteristic constants do.
TLMediaSelectionOption::TLMediaSelectionOption(Properties properties) : _properties(std::move(properties)) {}

void TLMediaSelectionOption::declareKeys(PNKeys<Self>& keys) {
    keys.add("displayName", &Self::displayName);
    keys.add("extendedLanguageTag", &Self::extendedLanguageTag);
    keys.add("mediaType", &Self::mediaType);
}

// Compares whole strings, case included.
bool TLMediaSelectionOption::hasMediaCharacteristic(std::string_view characteristic) const {
    return std::ranges::count(_properties.characteristics, characteristic) > 0;
}

std::string TLMediaSelectionOption::description() const {
    return PNFormat("<%@: %p, language = %@, mediaType = %@>", className(), this, extendedLanguageTag(), mediaType());
}
