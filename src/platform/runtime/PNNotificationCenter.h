#pragma once

#include "platform/runtime/PNObject.h"

struct PNNotification {
    std::string name;
    std::shared_ptr<PNObject> object;
    PNDictionary userInfo;
};

/// Broadcasts named events to whoever listens. There is one center; any thread may use it.
///
/// The center does not know who is behind a handler, so one that captures `this` goes through `ifAlive`.
class PNNotificationCenter {
public:
    using Handler = std::function<void(const PNNotification&)>;

    static PNNotificationCenter& defaultCenter();

    /// Calls `handler` on the posting thread. A null `sender` means any sender; it is not kept alive.
    PNObservation observe(std::string_view name, const PNObject* sender, Handler handler);
    /// Calls `handler` on the main thread: at once when posted there, else through the main queue.
    PNObservation observeOnMainThread(std::string_view name, const PNObject* sender, Handler handler);

    void post(std::string_view name, PNObject* sender, PNDictionary userInfo = {});

private:
    struct Listener;
    struct Registry;

    PNNotificationCenter();
    PNObservation add(std::string_view name, const PNObject* sender, bool wantsMainThread, Handler handler);

    Registry* _registry;
};
