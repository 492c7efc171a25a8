#include "platform/desktop/private/BusQueue.h"

#include "platform/runtime/PNQueue.h"
#include "platform/runtime/private/QtApplication.h"

#include <QDBusConnection>

#include <condition_variable>
#include <cstdlib>

namespace {

class BusQueue {
public:
    static BusQueue& shared() {
        static BusQueue* queue = [] {
            ensureQtApplication();
            // Starts Qt's bus thread without connecting, so that our exit handler runs before the one that ends it.
            const QDBusConnection unconnected{QStringLiteral("telbrin.unconnected")};
            std::atexit([] { shared().close(); });
            return new BusQueue;
        }();
        return *queue;
    }

    void perform(std::function<void()> block) {
        _queue.async([this, block = std::move(block)] {
            if (setBusy(true))
                block();
            setBusy(false);
        });
    }

private:
    /// Answers whether the queue is still open.
    bool setBusy(bool isBusy) {
        const std::lock_guard lock(_mutex);
        _isBusy = isBusy;
        _changed.notify_all();
        return !_isClosed;
    }

    void close() {
        std::unique_lock lock(_mutex);
        _isClosed = true;
        _changed.wait_for(lock, std::chrono::seconds(1), [this] { return !_isBusy; });
    }

    const PNQueue _queue = PNQueue::serial("telbrin.bus");
    /// Guards the two flags.
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _isBusy = false;
    bool _isClosed = false;
};

} // namespace

void performOnBusQueue(std::function<void()> block) {
    BusQueue::shared().perform(std::move(block));
}
