#pragma once

#include <cstddef>
#include <list>
#include <map>

/// Keeps objects by key within a limit on their number and on their summed cost, and drops the one that was used
/// longest ago to stay within both. `Object` is a pointer or another type whose default value means "none". Keys are
/// ordered, so NaN is not one. Used on one thread at a time.
template <class Key, class Object>
class PNCache {
public:
    PNCache() = default;
    PNCache(const PNCache&) = delete;
    PNCache& operator=(const PNCache&) = delete;

    /// 0, the first value, means no limit.
    void setTotalCostLimit(std::size_t limit) {
        _totalCostLimit = limit;
        evict();
    }

    std::size_t count() const { return _entries.size(); }

    Object objectForKey(const Key& key) {
        const auto found = _positions.find(key);
        if (found == _positions.end())
            return Object{};
        _entries.splice(_entries.end(), _entries, found->second);
        return found->second->object;
    }

    void setObject(Object object, const Key& key, std::size_t cost = 0) {
        Entry entry{key, std::move(object), cost};
        removeObjectForKey(entry.key);
        const auto position = _entries.insert(_entries.end(), std::move(entry));
        _positions.emplace(position->key, position);
        _totalCost += cost;
        evict();
    }

    void removeObjectForKey(const Key& key) {
        const auto found = _positions.find(key);
        if (found == _positions.end())
            return;
        const auto position = found->second;
        _totalCost -= position->cost;
        _positions.erase(found);
        _entries.erase(position);
    }

    void removeAllObjects() {
        _positions.clear();
        _entries.clear();
        _totalCost = 0;
    }

protected:
    struct Entry {
        Key key;
        Object object;
        std::size_t cost;
    };

    /// The most recently used comes last.
    const std::list<Entry>& entries() const { return _entries; }

private:
    void evict() {
        while (_totalCostLimit && _totalCost > _totalCostLimit)
            removeObjectForKey(_entries.front().key);
    }

    std::list<Entry> _entries;
    std::map<Key, typename std::list<Entry>::iterator> _positions;
    std::size_t _totalCost = 0;
    std::size_t _totalCostLimit = 0;
};
