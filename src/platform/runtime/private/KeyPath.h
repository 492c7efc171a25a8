#pragma once

#include "platform/runtime/PNObject.h"

namespace pn_detail {

/// "a.b.c" as "a" and "b.c".
struct SplitKeyPath {
    explicit SplitKeyPath(std::string_view keyPath);

    std::string_view first;
    std::string_view rest;
};

/// Raises `PNUndefinedKeyException` for a key that the object does not declare, or answers null if it is optional.
const PNKey* findKey(const PNObject& object, std::string_view name, bool isOptional = false);

PNValue readKey(PNObject& object, const PNKey* key);
PNValue readKeyPath(PNObject& object, std::string_view keyPath, bool isOptional = false);

} // namespace pn_detail
