#pragma once

#include "platform/runtime/PNObject.h"

#include <list>
#include <unordered_map>

// How a key path is watched.
//
// A Subscription owns a tree of Links, each of which watches one key of one object. Observing "player.status", where
// `status` depends on "item.status", gives:
//
//     (root, player) --next--> (player, status) --dependency--> (player, item) --next--> (item, status)
//
// Each object lists the links that watch it in its ObserverTable. A change first moves every affected link to the
// objects that are on its path now, and only then calls the handlers, so a handler never meets a stale tree.
//
// One recursive mutex guards all trees and tables. Handlers are called, and objects released, outside it.

namespace pn_detail {

class GraphLock;
class Link;

using Subscriptions = std::vector<std::shared_ptr<Subscription>>;

class Subscription {
public:
    static PNObservation start(PNObject& observer, PNObject& root, std::string_view keyPath, PNObserve options,
                               PNChangeHandler handler);

    Subscription(PNObject& observer, PNObject& root, std::string_view keyPath, PNObserve options,
                 PNChangeHandler handler);

    std::uint64_t serialNumber() const { return _serialNumber; }
    bool wants(PNObserve option) const { return PNHasAny(_options, option); }
    PNValue currentValue() const;
    void deliver(PNChange change) const;

private:
    void cancel();

    const std::uint64_t _serialNumber;
    const std::weak_ptr<PNObject> _observer;
    const std::weak_ptr<PNObject> _root;
    const std::string _keyPath;
    const PNObserve _options;
    const PNChangeHandler _handler;
    std::shared_ptr<Link> _firstLink;
    std::atomic<bool> _isCancelled = false;
};

class ObserverTable {
public:
    /// Those of the key's subscriptions that asked for the old value.
    static Subscriptions wantingOldValue(PNObject& object, const PNKey& key);
    /// Brings the links up to date after a change, and answers whom to tell, oldest first.
    static Subscriptions followChange(PNObject& object, const PNKey& key);
    /// Cuts every path at an object that is being destroyed. Nobody is told.
    static void destroy(PNObject& object);

private:
    friend class Link;

    static std::list<Link*>& links(PNObject& object, const PNKey& key);

    std::unordered_map<const PNKey*, std::list<Link*>> _links;
};

} // namespace pn_detail
