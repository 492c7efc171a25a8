/*
 * Carries out object ownership, access by key path, actions and change notices. A setter holds a
 * `Change`: its constructor reads the old values while the field still has them, and its
 * destructor runs after the body and hands the change to the subscriptions. Construction has two
 * phases, since an owner must exist before an object can refer weakly to itself.
 */
#include "platform/runtime/PNObject.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/private/BindingTable.h"
#include "platform/runtime/private/KeyPath.h"
#include "platform/runtime/private/Subscription.h"

#include <algorithm>

using pn_detail::ObserverTable;
using pn_detail::Subscription;

namespace {

std::atomic<std::size_t> liveObjects = 0;

// The last owner may let go on another thread. Deletion is then queued, so the object outlives
// that release for a while.
void deleteOnMainThread(PNObject* object) {
    if (PNIsMainThread())
        delete object;
    else
        PNQueue::main().async([object] { delete object; });
}

} // namespace

std::shared_ptr<PNObject> pn_detail::ClassMaker::adopt(PNObject* object, bool isDestroyedOnMainThread) {
    auto owner = isDestroyedOnMainThread ? std::shared_ptr<PNObject>(object, deleteOnMainThread)
                                         : std::shared_ptr<PNObject>(object);
    // `weak_from_this` works from here on, as the owner already exists. If this throws, the owner
    // deletes the object on the way out.
    object->didConstruct();
    return owner;
}

PNObject::PNObject() {
    liveObjects.fetch_add(1, std::memory_order_relaxed);
}

PNObject::~PNObject() {
    if (_observers)
        ObserverTable::destroy(*this);
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

const PNClass& PNObject::staticClass() {
    static const PNClass& table = PNClass::make("PNObject", nullptr, [](PNClass&) {});
    return table;
}

const PNClass& PNObject::objectClass() const {
    return staticClass();
}

std::string PNObject::description() const {
    return PNFormat("<%@: %p>", className(), this);
}

bool PNObject::isEqual(const PNObject& other) const {
    return this == &other;
}

std::size_t PNObject::liveCount() {
    return liveObjects;
}

PNValue PNObject::valueForKeyPath(std::string_view keyPath) {
    return pn_detail::readKeyPath(*this, keyPath);
}

void PNObject::setValueForKeyPath(const PNValue& value, std::string_view keyPath) {
    const pn_detail::SplitKeyPath path(keyPath);
    const PNKey* key = pn_detail::findKey(*this, path.first);
    // For "player.currentItem.status" this reads `player` and passes "currentItem.status" on to
    // the object found there, one step per call.
    if (!path.rest.empty()) {
        if (const auto next = pn_detail::readKey(*this, key).as<std::shared_ptr<PNObject>>())
            next->setValueForKeyPath(value, path.rest);
        return;
    }
    if (!key->set)
        throw PNUndefinedKeyException(PNFormat("The key \"%@\" of %@ cannot be set.", key->name, className()));
    key->set(*this, value);
}

void PNObject::performAction(std::string_view action, PNObject* sender) {
    const PNClass::Action* method = objectClass().action(action);
    if (!method)
        throw PNInvalidArgumentException(PNFormat("%@ has no action \"%@\".", className(), action));
    // The action may drop the last other reference to either object. In a constructor or
    // destructor `keepReceiver` is null, and the action runs all the same.
    const auto keepReceiver = PNRetain(this);
    const auto keepSender = PNRetain(sender);
    (*method)(*this, sender);
}

PNObservation PNObject::observe(std::string_view keyPath, PNObserve options, PNChangeHandler handler) {
    return observe(*this, keyPath, options, std::move(handler));
}

PNObservation PNObject::observe(std::string_view keyPath, PNChangeHandler handler) {
    return observe(*this, keyPath, PNObserve::Changes, std::move(handler));
}

PNObservation PNObject::observe(PNObject& other, std::string_view keyPath, PNObserve options, PNChangeHandler handler) {
    return Subscription::start(*this, other, keyPath, options, std::move(handler));
}

PNObservation PNObject::observe(PNObject& other, std::string_view keyPath, PNChangeHandler handler) {
    return observe(other, keyPath, PNObserve::Changes, std::move(handler));
}

// An object that is being constructed or destroyed has no owner, and tells nobody of its changes.
PNObject::Change::Change(PNObject& object, std::string_view key)
    : _object(object), _key(*pn_detail::findKey(object, key)), _exceptionsInFlight(std::uncaught_exceptions()),
      _keepAlive(object.weak_from_this().lock()) {
    if (!_keepAlive || !_object._observers)
        return;
    // Read now, since the getter may give the new value once the setter's body has run.
    for (const auto& subscription : ObserverTable::wantingOldValue(_object, _key))
        _oldValues.emplace_back(subscription, subscription->currentValue());
}

// Declared as able to throw, so that an exception from a handler can reach the setter's caller. A
// destructor is noexcept by default, and the process would end.
PNObject::Change::~Change() noexcept(false) {
    if (!_keepAlive || !_object._observers)
        return;
    const auto subscriptions = ObserverTable::followChange(_object, _key);
    // The counts are compared because a setter may itself run during unwinding. Begun at 1 and
    // ended at 1, it notifies; if its own body throws, the count is 2 and nobody is told.
    if (std::uncaught_exceptions() > _exceptionsInFlight)
        return;

    for (const auto& subscription : subscriptions) {
        PNChange change;
        if (subscription->wants(PNObserve::Old)) {
            const auto old = std::find_if(_oldValues.begin(), _oldValues.end(),
                                          [&](const auto& entry) { return entry.first == subscription; });
            // A subscription without a stored value, such as one added by the setter's body, gets
            // null here, not an absent old value.
            change.oldValue.emplace(old == _oldValues.end() ? PNValue() : old->second);
        }
        subscription->deliver(std::move(change));
    }
}
