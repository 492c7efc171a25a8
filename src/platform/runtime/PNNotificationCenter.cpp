/*
 * Delivers a posted notification to the listeners registered for its name, with either the same
 * sender or none given. `post` takes a snapshot of the matching listeners under the registry's
 * lock and calls them after releasing it, so handlers may post, observe or cancel themselves. The
 * registry, the observation and any queued call share each listener, which therefore outlives its
 * removal.
 */
#include "platform/runtime/PNNotificationCenter.h"

#include "platform/runtime/PNQueue.h"

#include <algorithm>
#include <mutex>

struct PNNotificationCenter::Listener {
    void call(const PNNotification& notification) const {
        // A listener whose sender has gone must not hear a new object at the same address.
        if (isListening && !(sender && sender->expired()))
            handler(notification);
    }

    std::uint64_t serialNumber = 0;
    // Empty means any sender. A weak pointer that has expired means a particular sender that is
    // gone, and silences the listener.
    std::optional<std::weak_ptr<const PNObject>> sender;
    bool wantsMainThread = false;
    Handler handler;
    // Atomic, as one thread may cancel while another is posting. Cancelling does not interrupt a
    // handler that is already running.
    std::atomic<bool> isListening = true;
};

struct PNNotificationCenter::Registry {
    /// A name, and a sender or null for any.
    using Topic = std::pair<std::string, const PNObject*>;

    /// Oldest first.
    std::vector<std::shared_ptr<Listener>> listenersTo(const std::string& name, const PNObject* sender) {
        std::vector<std::shared_ptr<Listener>> found;
        const auto collect = [&](const Topic& topic) {
            for (auto [entry, end] = listeners.equal_range(topic); entry != end; ++entry)
                found.push_back(entry->second);
        };
        const std::lock_guard lock(mutex);
        collect({name, nullptr});
        // Without this check a null sender would collect the listeners to any sender twice.
        if (sender)
            collect({name, sender});
        // Two topics were collected one after the other; the serial numbers merge them into the
        // order of registration.
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a->serialNumber < b->serialNumber; });
        return found;
    }

    std::mutex mutex;
    std::multimap<Topic, std::shared_ptr<Listener>> listeners;
    std::uint64_t lastSerialNumber = 0;
};

PNNotificationCenter::PNNotificationCenter() : _registry(new Registry) {}

PNNotificationCenter& PNNotificationCenter::defaultCenter() {
    static auto* center = new PNNotificationCenter;
    return *center;
}

PNObservation PNNotificationCenter::observe(std::string_view name, const PNObject* sender, Handler handler) {
    return add(name, sender, false, std::move(handler));
}

PNObservation PNNotificationCenter::observeOnMainThread(std::string_view name, const PNObject* sender,
                                                        Handler handler) {
    return add(name, sender, true, std::move(handler));
}

PNObservation PNNotificationCenter::add(std::string_view name, const PNObject* sender, bool wantsMainThread,
                                        Handler handler) {
    const auto listener = std::make_shared<Listener>();
    // The sender must already be owned by a `shared_ptr`. Otherwise the weak pointer is empty,
    // counts as expired, and the handler is not called.
    if (sender)
        listener->sender = sender->weak_from_this();
    listener->wantsMainThread = wantsMainThread;
    listener->handler = std::move(handler);

    const std::lock_guard lock(_registry->mutex);
    // Numbered under the lock, so that the order holds across threads.
    listener->serialNumber = ++_registry->lastSerialNumber;
    const auto entry = _registry->listeners.emplace(Registry::Topic(name, sender), listener);
    // Other insertions and removals leave a multimap's iterator valid, so `entry` can be kept for
    // the removal, which must run only once. The flag is cleared first, to stop posts that already
    // hold the listener in their snapshot.
    return PNObservation([this, listener, entry] {
        listener->isListening = false;
        const std::lock_guard lock(_registry->mutex);
        _registry->listeners.erase(entry);
    });
}

void PNNotificationCenter::post(std::string_view name, PNObject* sender, PNDictionary userInfo) {
    const PNNotification notification{std::string(name), PNRetain(sender), std::move(userInfo)};
    for (const auto& listener : _registry->listenersTo(notification.name, sender)) {
        // The queued copy of the notification keeps the sender alive until the handler has run.
        // `call` checks the flag at that point, so cancelling in the meantime still takes effect.
        if (listener->wantsMainThread && !PNIsMainThread())
            PNQueue::main().async([listener, notification] { listener->call(notification); });
        else
            listener->call(notification);
    }
}
