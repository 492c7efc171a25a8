/*
 * Gives media options their keys and compares them by value, with the Keyrail option adding its
 * type to the base comparison.
 */
#include "telbrin/playback/TLStripMediaSelectionOption.h"

void TLStripMediaSelectionOption::declareKeys(PNKeys<Self>& keys) {
    keys.add("title", &Self::title);
    keys.add("representedObject", &Self::representedObject, &Self::setRepresentedObject);
}

void TLStripMediaSelectionOption::setRepresentedObject(std::shared_ptr<PNObject> object) {
    assign("representedObject", _representedObject, std::move(object));
}

bool TLStripMediaSelectionOption::isEqual(const PNObject& other) const {
    // Must precede the cast below, and the one in the Keyrail override relies on it too.
    if (&other.objectClass() != &objectClass())
        return false;
    const auto& option = static_cast<const Self&>(other);
    return _title && _title == option._title &&
           (!_representedObject || PNValue(_representedObject) == PNValue(option._representedObject));
}

// Equal options share a title and so a hash; those differing only in object or type merely
// collide.
std::size_t TLStripMediaSelectionOption::hash() const {
    return std::hash<std::optional<std::string>>()(_title);
}

bool TLKeyrailMediaSelectionOption::isEqual(const PNObject& other) const {
    return Base::isEqual(other) && static_cast<const Self&>(other)._type == _type;
}
