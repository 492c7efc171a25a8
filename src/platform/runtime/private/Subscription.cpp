/*
 * Builds, repairs and tears down the trees of links behind observed key paths, and works out whom
 * a change concerns. Starting a subscription attaches a link for the first key, which attaches
 * others for the keys it depends on and for the object it holds; each enters itself in the table
 * of its object. A change looks up the links of its key there, moves them, and answers their
 * subscriptions, ready for deliver. Whatever takes a GraphLock by reference relies on the caller
 * holding the mutex.
 */
#include "platform/runtime/private/Subscription.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/private/KeyPath.h"

#include <algorithm>
#include <mutex>

namespace pn_detail {

class GraphLock {
public:
    /// Keeps an object alive until the mutex is unlocked, so that no destructor runs under it.
    PNObject* keep(std::shared_ptr<PNObject> object) { return _kept.emplace_back(std::move(object)).get(); }

private:
    static std::recursive_mutex& mutex() {
        // Never destroyed, so objects that go away while the process ends can still lock it.
        static auto* mutex = new std::recursive_mutex;
        return *mutex;
    }

    std::vector<std::shared_ptr<PNObject>> _kept;
    // Declared after _kept and so destroyed first: the lock is given up before the kept objects
    // are released. The order of these two members matters.
    std::lock_guard<std::recursive_mutex> _lock{mutex()};
};

class Link : public std::enable_shared_from_this<Link> {
public:
    /// What the links along one key path share.
    struct Chain {
        // Weak, since the subscription owns its links through _firstLink; a strong pointer would
        // keep both alive for good.
        std::weak_ptr<Subscription> subscription;
        /// The link whose key depends on this path; none for the path that was asked for.
        std::weak_ptr<Link> dependent;
        bool isOptional = false;
    };

    /// Null when there is nothing to watch. The text of `keyPath` belongs to the subscription or to a class's table.
    static std::shared_ptr<Link> attach(GraphLock& lock, PNObject& object, std::string_view keyPath,
                                        const Chain& chain) {
        const SplitKeyPath path(keyPath);
        const PNKey* key = findKey(object, path.first, chain.isOptional);
        if (!key)
            return nullptr;

        auto link = std::make_shared<Link>(object, *key, path.rest, chain);
        // If a key depends on a second and the second on the first, the second link for the first
        // key finds the earlier one among its dependents and attaches no dependencies. That ends
        // the recursion.
        if (!link->closesCycle()) {
            for (const auto& [dependency, isOptional] : key->dependencies)
                link->_dependencies.push_back(attach(lock, object, dependency, {chain.subscription, link, isOptional}));
        }
        link->followKey(lock);
        return link;
    }

    // Enters the link in the object's table, so the mutex must be held. _list has to be declared
    // before _position, whose initializer uses it.
    Link(PNObject& object, const PNKey& key, std::string_view rest, Chain chain)
        : _object(&object), _key(key), _rest(rest), _chain(std::move(chain)), _list(ObserverTable::links(object, key)),
          _position(_list.insert(_list.end(), this)) {}

    ~Link() { detach(); }

    std::shared_ptr<Subscription> subscription() const { return _chain.subscription.lock(); }

    /// The key has changed, and with it every key that depends on it.
    void followChange(GraphLock& lock) {
        // Links further along a path share its chain and so lead to the same dependent. In the
        // header's example, a change of (item, status) goes on to (player, status), and from there
        // to whatever depends on that.
        for (auto link = shared_from_this(); link; link = link->_chain.dependent.lock())
            link->followKey(lock);
    }

    void detach() {
        // A null _object marks the link as detached, so a second call, such as the destructor's,
        // does not erase the list entry again.
        if (!std::exchange(_object, nullptr))
            return;
        _list.erase(_position);
        setNext(nullptr);
        for (const auto& dependency : std::exchange(_dependencies, {}))
            if (dependency)
                dependency->detach();
    }

private:
    /// Moves the rest of the path to the object that the key holds now.
    void followKey(GraphLock& lock) {
        if (_rest.empty() || !_object)
            return;
        // Both objects are kept until the mutex is unlocked, as the getter or a detached link may
        // drop other references to them. Without an owner nothing is read, and the rest of the
        // path is cut off.
        PNObject* owner = lock.keep(PNRetain(_object));
        PNObject* held = owner ? lock.keep(readKey(*owner, &_key).as<std::shared_ptr<PNObject>>()) : nullptr;

        // The getter may have done anything, such as making the object lazily or ending this observation.
        if (_object && held != (_next ? _next->_object : nullptr))
            setNext(held ? attach(lock, *held, _rest, _chain) : nullptr);
    }

    void setNext(std::shared_ptr<Link> next) {
        if (const auto former = std::exchange(_next, std::move(next)))
            former->detach();
    }

    bool closesCycle() const {
        for (auto link = _chain.dependent.lock(); link; link = link->_chain.dependent.lock())
            if (link->_object == _object && &link->_key == &_key)
                return true;
        return false;
    }

    /// Null once detached.
    PNObject* _object;
    // The address identifies the key, both in the table and in closesCycle, so an equal copy would
    // not do.
    const PNKey& _key;
    const std::string_view _rest;
    const Chain _chain;
    // An unordered_map leaves its elements in place as it grows, so this reference holds for as
    // long as the table does. The list iterator likewise survives other insertions and removals.
    std::list<Link*>& _list;
    const std::list<Link*>::iterator _position;
    std::shared_ptr<Link> _next;
    std::vector<std::shared_ptr<Link>> _dependencies;
};

namespace {

std::uint64_t nextSerialNumber() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

void sortAndDropRepeats(Subscriptions& subscriptions) {
    // Brings the repeats of one subscription side by side, as std::unique needs. They arise when
    // several links of one tree watch the same key.
    std::sort(subscriptions.begin(), subscriptions.end(),
              [](const auto& a, const auto& b) { return a->serialNumber() < b->serialNumber(); });
    subscriptions.erase(std::unique(subscriptions.begin(), subscriptions.end()), subscriptions.end());
}

} // namespace

PNObservation Subscription::start(PNObject& observer, PNObject& root, std::string_view keyPath, PNObserve options,
                                  PNChangeHandler handler) {
    if (!PNAssert(PNRetain(&observer) && PNRetain(&root),
                  "Observing needs objects that are owned: do it in didConstruct, not in a constructor or destructor."))
        return {};

    const auto subscription = std::make_shared<Subscription>(observer, root, keyPath, options, std::move(handler));
    {
        GraphLock lock;
        // The links keep views into the path, so they are given the subscription's own copy
        // instead of the caller's text.
        subscription->_firstLink = Link::attach(lock, root, subscription->_keyPath,
                                                {subscription, {}, subscription->wants(PNObserve::Optional)});
    }
    // The links refer to the subscription only weakly; this closure is what keeps it alive after
    // the return.
    PNObservation observation([subscription] { subscription->cancel(); });
    if (subscription->wants(PNObserve::Initial))
        subscription->deliver({.isInitial = true});
    return observation;
}

Subscription::Subscription(PNObject& observer, PNObject& root, std::string_view keyPath, PNObserve options,
                           PNChangeHandler handler)
    : _serialNumber(nextSerialNumber()), _observer(observer.weak_from_this()), _root(root.weak_from_this()),
      _keyPath(keyPath), _options(options), _handler(std::move(handler)) {}

PNValue Subscription::currentValue() const {
    const auto root = _root.lock();
    return root ? readKeyPath(*root, _keyPath, wants(PNObserve::Optional)) : PNValue();
}

void Subscription::deliver(PNChange change) const {
    // Holding both objects here keeps them alive while the handler runs.
    const auto observer = _observer.lock();
    const auto root = _root.lock();
    if (_isCancelled || !observer || !root)
        return;
    if (wants(PNObserve::New))
        change.newValue = currentValue();
    _handler(change);
}

void Subscription::cancel() {
    // Set before waiting for the mutex, so a delivery that begins meanwhile already stops.
    _isCancelled = true;
    const GraphLock lock;
    if (const auto link = std::exchange(_firstLink, nullptr))
        link->detach();
}

std::list<Link*>& ObserverTable::links(PNObject& object, const PNKey& key) {
    if (!object._observers)
        object._observers = new ObserverTable;
    return object._observers.load()->_links[&key];
}

Subscriptions ObserverTable::wantingOldValue(PNObject& object, const PNKey& key) {
    Subscriptions subscriptions;
    const GraphLock lock;
    const auto& table = object._observers.load()->_links;
    if (const auto entry = table.find(&key); entry != table.end()) {
        for (const Link* link : entry->second)
            if (auto subscription = link->subscription(); subscription->wants(PNObserve::Old))
                subscriptions.push_back(std::move(subscription));
    }
    sortAndDropRepeats(subscriptions);
    return subscriptions;
}

Subscriptions ObserverTable::followChange(PNObject& object, const PNKey& key) {
    Subscriptions subscriptions;
    GraphLock lock;
    const auto& table = object._observers.load()->_links;
    const auto entry = table.find(&key);
    if (entry == table.end())
        return subscriptions;

    // Following one link adds and removes others, so work on a copy.
    std::vector<std::shared_ptr<Link>> links;
    for (Link* link : entry->second) {
        // Strong references, because moving one link may detach another in this list and drop its
        // last owner.
        links.push_back(link->shared_from_this());
        subscriptions.push_back(link->subscription());
    }
    for (const auto& link : links)
        link->followChange(lock);
    sortAndDropRepeats(subscriptions);
    return subscriptions;
}

void ObserverTable::destroy(PNObject& object) {
    const GraphLock lock;
    // The table has to outlive the loop, since each link erases itself through a reference into
    // it.
    const std::unique_ptr<ObserverTable> table(object._observers.exchange(nullptr));
    // Detaching a link also detaches those that hang on it, which may remove further entries of
    // the same list. Taking the front anew each time avoids an iterator that this would
    // invalidate.
    for (auto& [key, links] : table->_links)
        while (!links.empty())
            links.front()->shared_from_this()->detach();
}

} // namespace pn_detail
