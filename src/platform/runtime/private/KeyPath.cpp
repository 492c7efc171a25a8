/*
 * Reads a dotted key path by looking up its first key, reading that, and recursing with the rest
 * into the object it gives.
 */
#include "platform/runtime/private/KeyPath.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"

namespace pn_detail {

SplitKeyPath::SplitKeyPath(std::string_view keyPath) : first(keyPath.substr(0, keyPath.find('.'))) {
    // For "a.b", `first` has 1 of 3 characters, so `rest` starts at index 2. Without a dot it
    // stays empty.
    if (first.size() < keyPath.size())
        rest = keyPath.substr(first.size() + 1);
}

const PNKey* findKey(const PNObject& object, std::string_view name, bool isOptional) {
    const PNKey* key = object.objectClass().key(name);
    if (!key && !isOptional)
        throw PNUndefinedKeyException(PNFormat("%@ has no key \"%@\".", object.className(), name));
    return key;
}

PNValue readKey(PNObject& object, const PNKey* key) {
    return key && key->get ? key->get(object) : PNValue();
}

PNValue readKeyPath(PNObject& object, std::string_view keyPath, bool isOptional) {
    const SplitKeyPath path(keyPath);
    PNValue value = readKey(object, findKey(object, path.first, isOptional));
    // A null midway ends the read, so the keys after it are not looked up or checked.
    if (path.rest.empty() || value.isNull())
        return value;
    return readKeyPath(*value.as<PNObject*>(), path.rest, isOptional);
}

} // namespace pn_detail
