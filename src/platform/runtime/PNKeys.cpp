/*
 * Builds the tables through which a class's keys and actions are found by name. `make` copies the
 * base's maps into the new class and then runs `declare`, whose entries overwrite inherited ones
 * of the same name. The base must therefore be fully declared first: what it gained later would
 * not reach the copy. Afterwards the look-ups only read, and take no lock.
 */
#include "platform/runtime/PNKeys.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

/// The maps include what is inherited, so that a look-up never walks the bases.
struct PNClass::Tables {
    std::unordered_map<std::string_view, const PNKey*> keys;
    std::map<std::string, Action, std::less<>> actions;
    // A deque, because `keys` holds pointers to these elements and views of their names, and
    // growth at the end moves no element. The maps of derived classes point in here too.
    std::deque<PNKey> ownKeys;
};

PNKey& PNKey::addDependency(std::string_view keyPath, bool isOptional) {
    dependencies.push_back({std::string(keyPath), isOptional});
    return *this;
}

const PNClass& PNClass::make(const char* name, const PNClass* base, void (*declare)(PNClass&)) {
    auto* table = new PNClass(name, base);
    declare(*table);
    return *table;
}

PNClass::PNClass(const char* name, const PNClass* base)
    : _name(name), _tables(base ? new Tables{base->_tables->keys, base->_tables->actions} : new Tables) {}

const PNKey* PNClass::key(std::string_view name) const {
    const auto entry = _tables->keys.find(name);
    return entry == _tables->keys.end() ? nullptr : entry->second;
}

const PNClass::Action* PNClass::action(std::string_view name) const {
    const auto entry = _tables->actions.find(name);
    return entry == _tables->actions.end() ? nullptr : &entry->second;
}

std::vector<std::string> PNClass::exposedBindings() const {
    std::vector<std::string> names;
    for (const auto& [name, key] : _tables->keys)
        if (key->isExposedAsBinding)
            names.emplace_back(name);
    // The hash map has no dependable order, so sorting keeps the list stable.
    std::sort(names.begin(), names.end());
    return names;
}

PNKey& PNClass::addKey(std::string_view name) {
    PNKey& key = _tables->ownKeys.emplace_back();
    key.name = name;
    _tables->keys[key.name] = &key;
    return key;
}

PNKey& PNClass::extendKey(std::string_view name) {
    const PNKey* earlier = key(name);
    if (!earlier)
        throw PNUndefinedKeyException(PNFormat("%@ has no key \"%@\" to extend.", _name, name));
    // Extends a copy, so that the base and its other subclasses keep the key without the new
    // dependencies.
    PNKey& key = _tables->ownKeys.emplace_back(*earlier);
    _tables->keys[key.name] = &key;
    return key;
}

void PNClass::addAction(std::string_view name, Action action) {
    _tables->actions[std::string(name)] = std::move(action);
}
