#pragma once

#include "platform/runtime/PNKeys.h"
#include "platform/runtime/PNObservation.h"

#include <atomic>
#include <utility>

class PNValueTransformer;

namespace pn_detail {
class BindingTable;
class ObserverTable;
class Subscription;
struct ClassMaker;
} // namespace pn_detail

/// Opens the body of every class that derives from `PNObject`. It gives the class its name and the aliases `Self`
/// and `Base`, and picks up its `static void declareKeys(PNKeys<Self>&)` if it has one. What follows is private.
#define PN_OBJECT(Class, BaseClass)                                                                                    \
public:                                                                                                                \
    using Self = Class;                                                                                                \
    using Base = BaseClass;                                                                                            \
    static const PNClass& staticClass() {                                                                              \
        static const PNClass& table = pn_detail::ClassMaker::make<Class>(#Class);                                      \
        return table;                                                                                                  \
    }                                                                                                                  \
    const PNClass& objectClass() const override {                                                                      \
        return staticClass();                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    friend struct pn_detail::ClassMaker

/// How a binding treats the values that pass through it.
struct PNBindingOptions {
    static PNBindingOptions negated();
    static PNBindingOptions isNil();

    std::string description() const;

    std::shared_ptr<PNValueTransformer> transformer;
    /// Stands in for null, untransformed.
    std::optional<PNValue> nullPlaceholder;
    /// For a control's "target" binding: the action to send to the bound object.
    std::string selectorName;
};

struct PNBindingDescription {
    std::weak_ptr<PNObject> observedObject;
    std::string observedKeyPath;
    PNBindingOptions options;
};

/// The base of everything that has an identity. Objects are made by `PNMake` and owned by `std::shared_ptr`.
///
/// An object declares *keys* (see `PNKeys`), which others read, write, observe and bind to by name. A *key path*
/// such as "player.currentItem.status" runs through several objects; it reads as null where one of them is missing,
/// and an observer follows it as they come and go. A key that its object does not declare raises
/// `PNUndefinedKeyException`.
///
/// Observers are called synchronously on the thread that made the change, in the order they registered, once for
/// each change however many dependencies lead to them. Bindings belong to the main thread.
class PNObject : public std::enable_shared_from_this<PNObject> {
public:
    /// A class that redeclares this as true is destroyed on the main thread, whichever thread lets go of it last.
    static constexpr bool isDestroyedOnMainThread = false;

    PNObject();
    PNObject(const PNObject&) = delete;
    PNObject& operator=(const PNObject&) = delete;
    virtual ~PNObject();

    static const PNClass& staticClass();
    virtual const PNClass& objectClass() const;
    std::string_view className() const { return objectClass().name(); }
    /// "<Class: 0x...>" unless overridden.
    virtual std::string description() const;
    /// Identity unless overridden.
    virtual bool isEqual(const PNObject& other) const;

    /// How many objects exist in the process, for finding leaks.
    static std::size_t liveCount();

    // Keys

    bool hasKey(std::string_view key) const { return objectClass().key(key) != nullptr; }
    PNValue valueForKeyPath(std::string_view keyPath);
    /// Does nothing when the path runs through null.
    void setValueForKeyPath(const PNValue& value, std::string_view keyPath);

    // Actions

    bool respondsToAction(std::string_view action) const { return objectClass().action(action) != nullptr; }
    /// Holds the receiver and the sender alive meanwhile. An unknown action raises `PNInvalidArgumentException`.
    void performAction(std::string_view action, PNObject* sender);

    // Observation

    /// Observes a key path of this object. The observation owns nothing on the path. The object is held alive while
    /// the handler runs, and the handler is not called once the object is dying, so capturing `this` is safe.
    PNObservation observe(std::string_view keyPath, PNObserve options, PNChangeHandler handler);
    PNObservation observe(std::string_view keyPath, PNChangeHandler handler);

    /// Observes a key path of another object on behalf of this one, with the same guarantees for both.
    PNObservation observe(PNObject& other, std::string_view keyPath, PNObserve options, PNChangeHandler handler);
    PNObservation observe(PNObject& other, std::string_view keyPath, PNChangeHandler handler);

    // Bindings

    /// Keeps the key `binding` of this object equal to a key path of `object`, starting now. The binding does not
    /// own `object`, replaces an earlier one of that name and ends with this object.
    virtual void bind(std::string_view binding, PNObject& object, std::string_view keyPath,
                      const PNBindingOptions& options = {});
    virtual void unbind(std::string_view binding);
    virtual std::optional<PNBindingDescription> infoForBinding(std::string_view binding) const;
    std::vector<std::string> exposedBindings() const { return objectClass().exposedBindings(); }

protected:
    /// Tells the observers of a key about a change when it goes out of scope. See `changing`.
    class [[nodiscard]] Change {
    public:
        Change(PNObject& object, std::string_view key);
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        ~Change() noexcept(false);

    private:
        PNObject& _object;
        const PNKey& _key;
        int _exceptionsInFlight;
        std::shared_ptr<PNObject> _keepAlive;
        std::vector<std::pair<std::shared_ptr<pn_detail::Subscription>, PNValue>> _oldValues;
    };

    /// The second phase of construction, in which the object is owned and has its final class: the place for
    /// observing, binding and weak references to self. An override calls `Base::didConstruct()` first.
    virtual void didConstruct() {}

    /// Opens a setter: `auto change = changing("rate");` notifies after the whole body, on every way out.
    Change changing(std::string_view key) { return {*this, key}; }

    /// The whole body of a plain setter: stores and notifies, also for an equal value.
    template <class Field, class Value>
    void assign(std::string_view key, Field& field, Value&& value) {
        auto change = changing(key);
        field = std::forward<Value>(value);
    }

    /// As `assign`, but does nothing for an equal value (NaN equals NaN here). Answers whether it stored.
    template <class Field>
    bool assignIfChanged(std::string_view key, Field& field, std::type_identity_t<Field> value) {
        if (field == value)
            return false;
        if constexpr (std::is_floating_point_v<Field>)
            if (field != field && value != value)
                return false;
        assign(key, field, std::move(value));
        return true;
    }

    /// Notifies of a change that has already happened, so that the old value equals the new one.
    void didChange(std::string_view key) { auto change = changing(key); }

    /// Wraps a callback that captures `this` so that it holds the object weakly: it does nothing once the object is
    /// gone, and keeps it alive while it runs. `queue.async(ifAlive([this] { update(); }));`
    template <class Function>
    auto ifAlive(Function function) const {
        return [ weakSelf = weak_from_this(),
                 function = std::move(function) ]<class... Arguments>(Arguments && ... arguments) mutable
            requires std::is_invocable_v<Function&, Arguments...>
        {
            if (const auto self = weakSelf.lock())
                function(std::forward<Arguments>(arguments)...);
        };
    }

    /// Takes a binding's value, transformed already. Sets the key of that name unless overridden.
    virtual void applyBinding(std::string_view binding, const PNValue& value);
    /// Writes a change that the user made back through a binding and its transformer. Does nothing when unbound.
    void writeBackBinding(std::string_view binding, const PNValue& value);

private:
    friend class pn_detail::ObserverTable;
    friend struct pn_detail::ClassMaker;

    /// Made by the first observer, so that an object which nobody observes pays one load for a change.
    std::atomic<pn_detail::ObserverTable*> _observers = nullptr;
    std::unique_ptr<pn_detail::BindingTable> _bindingTable;
};

struct pn_detail::ClassMaker {
    template <class T>
    static const PNClass& make(const char* name) {
        return PNClass::make(name, &T::Base::staticClass(), []([[maybe_unused]] PNClass& table) {
            if constexpr (requires(PNKeys<T>& keys) { T::declareKeys(keys); }) {
                PNKeys<T> keys(table);
                T::declareKeys(keys);
            }
        });
    }

    /// Takes ownership of a new object and runs the second phase of its construction.
    static std::shared_ptr<PNObject> adopt(PNObject* object, bool isDestroyedOnMainThread);
};

/// The one way to make an object: runs its constructor, then `didConstruct`.
template <class T, class... Arguments>
std::shared_ptr<T> PNMake(Arguments&&... arguments) {
    T* object = new T(std::forward<Arguments>(arguments)...);
    return {pn_detail::ClassMaker::adopt(object, T::isDestroyedOnMainThread), object};
}

/// A strong reference to an object, with its own type. Null for null, in a constructor and in a destructor.
template <class T>
std::shared_ptr<T> PNRetain(T* object) {
    const auto owner = object ? object->weak_from_this().lock() : nullptr;
    return owner ? std::shared_ptr<T>(owner, object) : nullptr;
}

/// A weak reference to an object, with its own type: `slider->setDelegate(PNWeak(this));`
template <class T>
std::weak_ptr<T> PNWeak(T* object) {
    return PNRetain(object);
}
