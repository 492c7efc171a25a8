#pragma once

#include "platform/runtime/PNValue.h"

#include <functional>

/// One observable property of a class.
struct PNKey {
    struct Dependency {
        std::string keyPath;
        bool isOptional = false;
    };

    /// Observers of this key also hear of every change of these key paths, and of what those depend on.
    template <class... KeyPaths>
    PNKey& dependsOn(const KeyPaths&... keyPaths) {
        (addDependency(keyPaths, false), ...);
        return *this;
    }

    /// As `dependsOn`, for a path into a host's model object, which need not declare the key.
    PNKey& dependsOnIfDeclared(std::string_view keyPath) { return addDependency(keyPath, true); }

    /// Lists the key in `PNObject::exposedBindings`. Any key with a setter can be bound, listed or not.
    PNKey& exposedAsBinding() {
        isExposedAsBinding = true;
        return *this;
    }

    std::string name;
    std::function<PNValue(PNObject&)> get;
    std::function<void(PNObject&, const PNValue&)> set;
    std::vector<Dependency> dependencies;
    bool isExposedAsBinding = false;

private:
    PNKey& addDependency(std::string_view keyPath, bool isOptional);
};

/// What can be reached by name on a class: its keys and actions, with those of its bases. Made on first use, never
/// changed afterwards and never destroyed.
class PNClass {
public:
    using Action = std::function<void(PNObject& receiver, PNObject* sender)>;

    static const PNClass& make(const char* name, const PNClass* base, void (*declare)(PNClass&));

    std::string_view name() const { return _name; }
    const PNKey* key(std::string_view name) const;
    const Action* action(std::string_view name) const;
    std::vector<std::string> exposedBindings() const;

private:
    template <class>
    friend class PNKeys;
    struct Tables;

    PNClass(const char* name, const PNClass* base);
    PNKey& addKey(std::string_view name);
    PNKey& extendKey(std::string_view name);
    void addAction(std::string_view name, Action action);

    std::string_view _name;
    Tables* _tables;
};

/// The table in which a class declares its keys and actions:
///
///     void Player::declareKeys(PNKeys<Self>& keys) {
///         keys.add("rate", &Self::rate, &Self::setRate);
///         keys.add("playing", &Self::isPlaying, &Self::setPlaying).dependsOn("rate");
///         keys.action("togglePlayback:", &Self::togglePlayback);
///     }
///
/// The table only finds the accessors. It is the setter that notifies, through `PNObject::changing` or `assign`.
template <class T>
class PNKeys {
public:
    explicit PNKeys(PNClass& table) : _table(table) {}

    /// `get` is a member function, a data member or a callable that takes the object. `set` takes what `get` gives.
    /// Adding an inherited key again replaces it.
    template <class Getter, class Setter = std::nullptr_t>
    PNKey& add(std::string_view name, Getter get, Setter set = nullptr) {
        return addAccessors(name, get, set);
    }

    /// Picks the getter out of member functions that share its name.
    template <class Result, class Owner, class Setter = std::nullptr_t>
    PNKey& add(std::string_view name, Result (Owner::*get)() const, Setter set = nullptr) {
        return addAccessors(name, get, set);
    }

    /// A key that can be observed and notified but has no value to read.
    PNKey& add(std::string_view name) { return _table.addKey(name); }

    /// An inherited or earlier key, to give it more dependencies.
    PNKey& extend(std::string_view name) { return _table.extendKey(name); }

    /// `method` takes either nothing or the sender as a `PNObject*`, which may be null.
    template <class Method>
    void action(std::string_view name, Method method) {
        _table.addAction(name, [method](PNObject& receiver, [[maybe_unused]] PNObject* sender) {
            if constexpr (std::is_invocable_v<Method, T&, PNObject*>)
                std::invoke(method, static_cast<T&>(receiver), sender);
            else
                std::invoke(method, static_cast<T&>(receiver));
        });
    }

private:
    template <class Getter, class Setter>
    PNKey& addAccessors(std::string_view name, Getter get, [[maybe_unused]] Setter set) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        PNKey& key = _table.addKey(name);
        key.get = [get](PNObject& object) { return PNValue(std::invoke(get, static_cast<T&>(object))); };
        if constexpr (!std::is_null_pointer_v<Setter>) {
            key.set = [set](PNObject& object, const PNValue& value) {
                std::invoke(set, static_cast<T&>(object), value.as<Value>());
            };
        }
        return key;
    }

    PNClass& _table;
};
