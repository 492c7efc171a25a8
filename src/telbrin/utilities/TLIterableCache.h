#pragma once

#include "platform/runtime/PNCache.h"

#include <vector>

/// A cache that can list what it holds.
template <class Key, class Object>
class TLIterableCache : public PNCache<Key, Object> {
public:
    /// In no particular order. Listing does not count as use.
    std::vector<Object> allObjects() const {
        std::vector<Object> objects;
        objects.reserve(this->count());
        for (const auto& entry : this->entries())
            objects.push_back(entry.object);
        return objects;
    }
};
