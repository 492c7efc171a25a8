/*
 * Compares and hashes source items by value, so that separately made items can match.
 */
#include "telbrin/capture/TLStripCaptureInputSourceItem.h"

bool TLStripCaptureInputSourceItem::isEqual(const PNObject& other) const {
    // Comparing exact classes makes the cast below valid and keeps Keyrail and Keyband items
    // unequal.
    if (&other.objectClass() != &objectClass())
        return false;
    const auto& item = static_cast<const Self&>(other);
    return _title && _title == item._title && _isBuiltIn == item._isBuiltIn && _isNoAudioItem == item._isNoAudioItem &&
           _isEnabled == item._isEnabled &&
           (!_representedObject || (item._representedObject && _representedObject->isEqual(*item._representedObject)));
}

// Equal items have equal titles, so the title alone suffices; items differing only in flags share
// a hash.
std::size_t TLStripCaptureInputSourceItem::hash() const {
    return _title ? std::hash<std::string>()(*_title) : 0;
}
